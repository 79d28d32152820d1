// Hit resolution. Each entering collider starts its own sequence, so two contacts in one step
// are judged independently. The wait before the bullet goes back to the pool is two physics
// steps of game time: the blast area, shown at the hit, gets one step to report what it covers.
// Castle hits: the loss is reported after the wait, from a sequence that has already returned
// its bullet to the pool (a sequence runs on to its next wait after its object is deactivated).
#include "combat/Bullet.h"

#include "battle/Castle.h"
#include "battle/ManagerController.h"
#include "battle/Vocabulary.h"
#include "combat/Enemy.h"
#include "combat/Player.h"
#include "frontend/SoundController.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/World.h"

namespace tag = battlefield::tag;

void Bullet::SetTag(battlefield::Tag t) {
    gameObject().tag.assign(t.Text());
    if (auto* blast = Child.Get()) blast->tag.assign(t.Text());
}

void Bullet::Awake() {
    if (auto* battle = ManagerController::Instance.Get())
        if (auto* map = battle->GameMap.Get()) transform().SetParent(&map->transform(), true);
}

void Bullet::OnEnable() {
    _move = true;
    if (auto* box = gameObject().GetComponent<platform::BoxCollider2D>()) box->SetEnabled(true);
    if (auto* blast = Child.Get()) blast->SetActive(false);
}

void Bullet::OnTriggerEnter2D(platform::Collider2D& other) { StartCoroutine(OnHit(&other)); }

platform::Co Bullet::OnHit(platform::Ref<platform::Collider2D> other) {
    auto* collider = other.Get();
    if (!collider) co_return;
    platform::GameObject& hit = collider->gameObject();
    const std::string t = hit.tag;
    auto* battle = ManagerController::Instance.Get();
    const bool mine = gameObject().CompareTag(tag::PlayerBullet);
    const bool theirs = gameObject().CompareTag(tag::EnemyBullet);
    const bool accepted = t != tag::Untagged && t != tag::Water && t != tag::Gift &&
                          ((mine && t != tag::Player) || (theirs && t != tag::Enemy));
    if (accepted) {
        if (mine) {
            if (battle)
                if (auto* tank = AsPlayer(battle->Player1.Get())) tank->DestroyBullet();
            if (t == tag::Enemy)
                if (auto* enemy = hit.GetComponent<Enemy>()) enemy->Kill();
        } else if (t == tag::Player) {
            if (battle) {
                world().ObjectPool().Spawn(battle->BuzzEffect2, hit.transform().Position());
                if (auto* tank = AsPlayer(battle->Player1.Get())) tank->StartCoroutine(tank->KillPlayer());
            }
        } else if (t == tag::PlayerBullet) {
            // A player bullet switched off here would never finish its own contact: a flying
            // one would keep its shot for good (a one-bullet tank could not fire again), and
            // neither a flying nor an exploding one would come back to the pool. So a flying one
            // gives its shot back, and both return to the pool. The blast area of an exploding
            // one (no Bullet of its own) is only hidden.
            if (auto* shot = hit.GetComponent<Bullet>()) {
                if (shot->_move && battle)
                    if (auto* tank = AsPlayer(battle->Player1.Get())) tank->DestroyBullet();
                world().ObjectPool().Despawn(&hit);
            } else {
                hit.SetActive(false);
            }
        }
        if (auto* blast = Child.Get()) blast->SetActive(true);
        if (battle) world().ObjectPool().Spawn(battle->BuzzEffect, transform().Position());
        if (auto* box = gameObject().GetComponent<platform::BoxCollider2D>()) box->SetEnabled(false);
        if (_move) {
            _move = false;
            if (CanDestroyStone && battle)
                transform().SetPosition(transform().Position() + DirectionVector(Direct) * (battle->BlockSize * 0.5f));
            if (auto* body = gameObject().GetComponent<platform::Rigidbody2D>()) body->velocity = {0, 0};
        }
        float wait = 2 * time().deltaTime;
        co_await platform::WaitForSeconds(wait);
        world().ObjectPool().Despawn(&gameObject());
    }
    if (t == tag::Castle) {
        SoundController::PlayEffect(SoundEffect::Explosion);
        if (auto* live = other.Get())
            if (auto* castle = live->gameObject().GetComponent<Castle>()) castle->Gameover();
    }
}
