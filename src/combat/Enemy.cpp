// Enemy: the driving loop (turn -> one physics step -> slide -> straight on or a new roll), the
// fire pace, hits and death.
//
// Why a physics step between turning and sliding: the front sensor turns with the tank, and its
// contacts are only recomputed by the next physics step; sliding at once would read the sensor
// of the old facing. Slides are tweens of one coordinate, so the freeze gift can pause them all.
// Callbacks that outlive a frame (tween completions) hold a weak handle, so a tank deleted by the
// destroy-all gift never hears its slide end.
#include "combat/Enemy.h"

#include <algorithm>
#include <string>

#include "battle/Battlefield.h"
#include "battle/ManagerController.h"
#include "battle/ScoreView.h"
#include "battle/Vocabulary.h"
#include "combat/Bullet.h"
#include "combat/EnemyManager.h"
#include "combat/ExtentionClass.h"
#include "frontend/SoundController.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/TweenSystem.h"
#include "platform/World.h"
#include "platform/render/Animator.h"

namespace {

// _directScale index of a direction: Up 0, Down 1, Left 3, Right 2.
int FacingIndex(MoveDirection direct) {
    switch (direct) {
        case MoveDirection::Up: return 0;
        case MoveDirection::Down: return 1;
        case MoveDirection::Left: return 3;
        case MoveDirection::Right: return 2;
        default: return -1;
    }
}

}  // namespace

std::string Enemy::LookName(int look) const { return EnemyName + "-" + std::to_string(look); }

void Enemy::PlayLook(int look) {
    if (!_ani) _ani = gameObject().GetComponentInChildren<platform::Animator>();
    if (auto* ani = _ani.Get()) ani->Play(LookName(look));
}

void Enemy::InitEnemy(int level, bool special) {
    if (auto* battle = ManagerController::Instance.Get())
        if (auto* map = battle->GameMap.Get()) transform().SetParent(&map->transform(), true);
    _isSpecial = special;
    Level = level;
    if (special) {
        if (EnemyName == "Enemy4") Level = 4;
        PlayLook(5);
    } else {
        PlayLook(level);
    }
}

void Enemy::Start() {
    ChangeDirect();
    InvokeRepeating("SetAttack", AttackSpeed, AttackSpeed, [this] { SetAttack(); });
}

void Enemy::SetAttack() { _attack = true; }

void Enemy::ChangeDirect() {
    if (_attack) {
        _attack = false;
        Attack();
    }
    Move(Direct);
}

MoveDirection Enemy::WeightedDirection(int r) const {
    if (r <= PercentUp) return MoveDirection::Up;
    if (r <= PercentRight) return MoveDirection::Right;
    if (r <= PercentLeft) return MoveDirection::Left;
    if (r <= PercentDown) return MoveDirection::Down;
    return Direct;
}

void Enemy::SetFixedThresholds() {
    PercentUp = 10;
    PercentRight = 35;
    PercentLeft = 60;
    PercentDown = 100;
}

void Enemy::Move(MoveDirection direct) {
    switch (direct) {
        case MoveDirection::Up: StartCoroutine(MoveUp()); break;
        case MoveDirection::Down: StartCoroutine(MoveDown()); break;
        case MoveDirection::Left: StartCoroutine(MoveLeft()); break;
        case MoveDirection::Right: StartCoroutine(MoveRight()); break;
        default: break;
    }
}

platform::Co Enemy::MoveUp() { return Step(MoveDirection::Up); }
platform::Co Enemy::MoveDown() { return Step(MoveDirection::Down); }
platform::Co Enemy::MoveLeft() { return Step(MoveDirection::Left); }
platform::Co Enemy::MoveRight() { return Step(MoveDirection::Right); }

platform::Co Enemy::Step(MoveDirection direct) {
    Direct = direct;
    int facing = FacingIndex(direct);
    if (facing >= 0 && facing < static_cast<int>(_directScale.size())) transform().SetRotation(_directScale[facing].z);

    co_await platform::WaitForFixedUpdate();

    if (!ExtentionClass::CheckCount(_colliders)) {
        ChangeDirect();
        co_return;
    }
    auto* battle = ManagerController::Instance.Get();
    float stride = 2 * (battle ? battle->BlockSize : battlefield::kCellSize);
    platform::Vec3 at = transform().Position();
    auto& tweens = world().Tweens();
    platform::Ref<Enemy> self(this);
    auto done = [self] {
        if (auto* tank = self.Get()) tank->MoveComplete();
    };
    switch (direct) {
        case MoveDirection::Up: tweens.MoveY(gameObject(), at.y + stride, MoveSpeed).OnComplete(done); break;
        case MoveDirection::Down: tweens.MoveY(gameObject(), at.y - stride, MoveSpeed).OnComplete(done); break;
        case MoveDirection::Left: tweens.MoveX(gameObject(), at.x - stride, MoveSpeed).OnComplete(done); break;
        case MoveDirection::Right: tweens.MoveX(gameObject(), at.x + stride, MoveSpeed).OnComplete(done); break;
        default: break;
    }
    if (auto* spawner = EnemyManager::Instance.Get(); spawner && spawner->Look) tweens.PauseAll(gameObject());
}

void Enemy::MoveComplete() {
    if (_attack) {
        _attack = false;
        Attack();
    }
    int r = world().Rng().Range(0, 200);
    if (r > 14 && ExtentionClass::CheckCount(_colliders))
        Move(Direct);
    else
        ChangeDirect();
}

void Enemy::Attack() {
    auto* battle = ManagerController::Instance.Get();
    if (!battle) return;
    auto* shot = world().ObjectPool().Spawn(battle->BulletPrefab, transform().Position());
    if (!shot) return;
    auto* bullet = shot->GetComponent<Bullet>();
    if (bullet) {
        bullet->CanDestroyStone = false;
        bullet->Direct = Direct;
    }
    if (auto* body = shot->GetComponent<platform::Rigidbody2D>())
        body->velocity = DirectionVector(Direct).XY() * BulletSpeed;
    shot->transform().SetRotation(transform().Rotation());
    if (bullet) bullet->SetTag(battlefield::tag::EnemyBullet);
}

void Enemy::Kill() {
    // Two player bullets can land in one physics step; the wreck takes no second hit. A tank the
    // destroy-all gift removed stays on the map until the frame ends, and gives no points or gift.
    if (!gameObject().activeInHierarchy() || gameObject().IsDestroyPending()) return;
    auto* battle = ManagerController::Instance.Get();
    Level -= 1;
    if (_isSpecial) {
        _isSpecial = false;
        if (battle) battle->CreateGift();
    }
    if (Level > 0) {
        PlayLook(Level);
        SoundController::PlayEffect(SoundEffect::Armour);
        return;
    }

    platform::Vec3 at = transform().Position();
    auto& pool = world().ObjectPool();
    if (battle) pool.Spawn(battle->BuzzEffect2, at);
    SoundController::PlayEffect(SoundEffect::Explosion);
    gameObject().SetActive(false);
    world().Tweens().KillAll(gameObject());
    if (auto* spawner = EnemyManager::Instance.Get()) {
        auto& alive = spawner->Enemys;
        alive.erase(std::remove_if(alive.begin(), alive.end(),
                                   [this](const platform::Ref<Enemy>& e) { return e.Get() == this || !e; }),
                    alive.end());
        spawner->CheckLevelComplete();
    }
    if (battle)
        if (auto* label = pool.Spawn(battle->ScorePrefab))
            if (auto* view = label->GetComponent<ScoreView>()) view->SetInfor(at.XY(), EScore);
    ManagerController::SetScore(ManagerController::Score() + EScore);
}

void Enemy::TriggerEnter(platform::Collider2D& collider) {
    for (auto& c : _colliders)
        if (c.Get() == &collider) return;
    _colliders.emplace_back(&collider);
}

void Enemy::TriggerExit(platform::Collider2D& collider) {
    _colliders.erase(std::remove_if(_colliders.begin(), _colliders.end(),
                                    [&](const platform::Ref<platform::Collider2D>& c) { return c.Get() == &collider; }),
                     _colliders.end());
}
