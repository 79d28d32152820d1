// Steering, firing, shield, death and revival of the player's tank.
//
// Timing: the Space key is read in the physics step (so "went down" is seen once), the fire
// button's hold arrives every frame; both add the delta of their own phase to holdTime. The
// shield and the revival are named calls on game time, so they stand still while paused; the
// death sequence waits one physics step before it judges the hit (a shield raised by a gift
// taken in the same step still counts). A wreck comes back only while the battle is still on.
#include "combat/Player.h"

#include <cmath>
#include <string>

#include "ads/AdController.h"
#include "battle/GamePopup.h"
#include "battle/Gift.h"
#include "battle/ManagerController.h"
#include "battle/ScoreView.h"
#include "battle/Vocabulary.h"
#include "combat/Bullet.h"
#include "combat/DPadControl.h"
#include "combat/Enemy.h"
#include "frontend/SoundController.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Pool.h"
#include "platform/TweenSystem.h"
#include "platform/World.h"
#include "platform/render/Animator.h"
#include "platform/ui/UI.h"

namespace {
void ShowLives(int life) {
    if (auto* battle = ManagerController::Instance.Get())
        if (auto* label = battle->LifeView.Get()) label->text = std::to_string(life);
}
bool Within(float a, float lo, float hi) { return a >= lo && a <= hi; }
}  // namespace

void Player::Awake() {
    EnableProtect(5);
    BasicPlayerMove::Awake();
}

void Player::FixedUpdate() {
    auto& input = world().InputState();
    if (input.GetKeyDown(platform::Key::Space)) Fire();
    if (input.GetKey(platform::Key::Space)) Hold();
}

void Player::JoytickMove(platform::Joystick& joystick) { JoytickMove(joystick.Horizontal(), joystick.Vertical()); }

void Player::JoytickMove(float horizontal, float vertical) {
    using D = MoveDirection;
    angle = std::atan2(vertical, horizontal) * platform::kDegreesPerRadian;
    struct Band {
        float lo, hi;
        D direction;
    };
    struct Range {
        float lo, hi;
        D primary;
        Band fallbacks[2];
        int count;
    };
    static const Range kRanges[] = {
        {-45, 45, D::Right, {{-45, -30, D::Down}, {20, 45, D::Up}}, 2},
        {45, 135, D::Up, {{45, 70, D::Right}, {110, 135, D::Left}}, 2},
        {135, 180, D::Left, {{135, 160, D::Up}, {}}, 1},
        {-180, -135, D::Left, {{-160, -135, D::Down}, {}}, 1},
        {-135, -45, D::Down, {{-135, -110, D::Left}, {-70, -45, D::Right}}, 2},
    };
    for (const auto& range : kRanges) {
        if (!Within(angle, range.lo, range.hi)) continue;
        if (!Move(range.primary))
            for (int i = 0; i < range.count; ++i)
                if (Within(angle, range.fallbacks[i].lo, range.fallbacks[i].hi)) {
                    Move(range.fallbacks[i].direction);
                    break;
                }
        return;
    }
}

void Player::Hold() {
    holdTime += time().deltaTime;
    if (holdTime >= 0.4f) {
        holdTime = 0;
        Fire();
    }
}

void Player::Fire() {
    auto* battle = ManagerController::Instance.Get();
    if (!CanAttack || !battle || battle->GameState == BattleState::SettingUp) return;
    holdTime = 0;
    if (NumBullet <= 0) return;
    NumBullet -= 1;
    Attack();
}

void Player::Attack() {
    SoundController::PlayEffect(SoundEffect::Shot);
    auto* battle = ManagerController::Instance.Get();
    if (!battle) return;
    auto* object = world().ObjectPool().Spawn(battle->BulletPrefab, transform().Position());
    if (!object) return;
    auto* bullet = object->GetComponent<Bullet>();
    if (!bullet) return;
    float speed = Level == 1 ? 4.0f : 8.0f;
    bullet->CanDestroyStone = Level >= 4;
    if (auto* body = object->GetComponent<platform::Rigidbody2D>())
        body->velocity = CurrentDirection == MoveDirection::Stand ? body->velocity
                                                                  : GetDirectionVector(CurrentDirection).XY() * speed;
    bullet->Direct = CurrentDirection;
    if (auto* look = _ani.Get()) object->transform().SetRotation(look->transform().Rotation());
    bullet->SetTag(battlefield::tag::PlayerBullet);
}

void Player::DestroyBullet() {
    if (NumBullet < MaxNumBullet) NumBullet += 1;
}

void Player::DpadDown(int d) {
    if (auto* pad = DPadControl::Instance.Get()) pad->Set(d);
}

void Player::DpadUp() {
    if (auto* pad = DPadControl::Instance.Get()) pad->Reset();
}

void Player::ChangeAnimation() {
    if (auto* look = _ani.Get()) look->Play("Tank1-" + std::to_string(Level));
}

void Player::EnableProtect(int time) {
    IsProtecting = true;
    CancelInvoke("DisableProtect");
    Invoke("DisableProtect", static_cast<float>(time), [this] { DisableProtect(); });
    if (auto* shield = _protect.Get()) shield->SetActive(true);
}

void Player::DisableProtect() {
    if (auto* shield = _protect.Get()) shield->SetActive(false);
    IsProtecting = false;
}

platform::Co Player::KillPlayer() {
    co_await platform::WaitForFixedUpdate();
    if (IsProtecting) co_return;
    auto* battle = ManagerController::Instance.Get();
    // Enemies fire on after a lost battle (the castle fell); hits on the disabled tank then
    // would take its last life again, and the revive offer would freeze the game-over wait or
    // replace its popup.
    if (battle && (battle->GameState == BattleState::Won || battle->GameState == BattleState::Lost)) co_return;
    Life -= 1;
    if (battle) battle->LostALife = true;
    if (Life <= 2) NumBullet = MaxNumBullet = 1;
    ShowLives(Life);

    if (Life <= 0) {
        if (AdController::Instance(world()).CheckVideoRewardReady() && ManagerController::CanshowAds) {
            world().SetTimeScale(0);
            if (battle)
                if (auto* popup = battle->GamePopup.Get()) popup->ShowVideo();
        } else {
            SetGameover();
        }
        co_return;
    }

    if (HasGun) {
        HasGun = false;
        if (Level >= 2) Level -= 1;
    } else {
        Level = 1;
        auto* own = gameObject().GetComponent<platform::Collider2D>();
        for (auto& contact : _collitions)
            if (auto* c = contact.Get(); c && c->gameObject().CompareTag(battlefield::tag::Enemy))
                if (auto* enemy = c->gameObject().GetComponent<Enemy>())
                    std::erase_if(enemy->_colliders, [own](const auto& e) { return e == own; });
        CanAttack = false;
        if (battle) world().ObjectPool().Spawn(battle->BuzzEffect2, transform().Position());
        SoundController::PlayEffect(SoundEffect::Explosion);
        gameObject().SetActive(false);
        _collitions.clear();
        if (battle) world().ObjectPool().Spawn(battle->InitTankPrefab, battle->PlayerPos);
        transform().SetLocalRotation(_directScale[0].z);
        Invoke("RevivalPlayer", 1, [this] {
            // A battle won or lost while the tank lay wrecked has taken it off the field for
            // good; bringing it back would undo that (and let it fire again after a loss).
            if (auto* b = ManagerController::Instance.Get();
                b && (b->GameState == BattleState::Won || b->GameState == BattleState::Lost))
                return;
            RevivalPlayer();
        });
    }
    ChangeAnimation();
}

void Player::SetGameover() {
    world().SetTimeScale(1);
    gameObject().SetActive(false);
    SoundController::PlayEffect(SoundEffect::Explosion);
    if (auto* battle = ManagerController::Instance.Get()) battle->GameOver();
}

void Player::RevivalPlayer() {
    world().SetTimeScale(1);
    moving = true;
    world().Tweens().KillAll(gameObject());
    CanAttack = true;
    if (auto* battle = ManagerController::Instance.Get()) transform().SetPosition(battle->PlayerPos);
    gameObject().SetActive(true);
    EnableProtect(5);
}

void Player::OnTriggerEnter2D(platform::Collider2D& other) {
    if (!other.gameObject().CompareTag(battlefield::tag::Gift)) return;
    if (auto* battle = ManagerController::Instance.Get())
        if (auto* label = world().ObjectPool().Spawn(battle->ScorePrefab))
            if (auto* view = label->GetComponent<ScoreView>()) view->SetInfor(transform().Position().XY(), 500);
    if (auto* gift = other.gameObject().GetComponent<Gift>()) ActiveGift(gift->IdGift);
    other.gameObject().SetActive(false);
}
