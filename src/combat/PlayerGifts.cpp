// The gift effects on the player's tank: life, level, fortify, gun, shield, freeze, destroy-all.
//
// Timers are named calls on this component (game time; they keep running while the tank is
// wrecked and inactive). The fortify ring blinks through a repeating call that a new fortify
// gift does not stop: it resets the count, so the running blink goes on for ten more hides.
// Every blinking phase counts its ten hides from zero: a phase that began with the count left
// over by an earlier one would stop at its first show and leave the ring up for good.
// The freeze pauses every alive enemy's slide; enemies that start a slide while it lasts pause
// themselves (they read the spawner's Look).
#include <string>

#include "battle/Block.h"
#include "battle/Gift.h"
#include "battle/ManagerController.h"
#include "combat/Enemy.h"
#include "combat/EnemyManager.h"
#include "combat/Player.h"
#include "frontend/SoundController.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/TweenSystem.h"
#include "platform/World.h"
#include "platform/ui/UI.h"

namespace {

constexpr float kRockTime = 15.0f;
constexpr float kBlinkRate = 0.5f;
constexpr int kBlinkHides = 10;
constexpr int kShieldTime = 15;
constexpr float kFreezeTime = 12.0f;

void PlayGiftTaken() {
    if (auto* sound = SoundController::Intance.Get()) sound->PlayerSoundEffect(sound->SoundTangMang);
}

template <class F>
void ForEachRock(F&& f) {
    if (auto* battle = ManagerController::Instance.Get())
        for (auto& rock : battle->RocksProtect)
            if (auto* block = rock.Get()) f(*block);
}

}  // namespace

void Player::ActiveGift(int id) {
    // Destroy-all plays the pickup sound once for every tank it takes instead.
    if (id >= 0 && id < static_cast<int>(GiftKind::DestroyAll)) PlayGiftTaken();
    auto* battle = ManagerController::Instance.Get();
    switch (static_cast<GiftKind>(id)) {
        case GiftKind::Life:
            Life += 1;
            if (battle)
                if (auto* label = battle->LifeView.Get()) label->text = std::to_string(Life);
            break;
        case GiftKind::Star:
            if (Level <= 3) {
                Level += 1;
                if (Level == 4) NumBullet = MaxNumBullet = 2;
                ChangeAnimation();
            }
            break;
        case GiftKind::Fortify: EnableRock(); break;
        case GiftKind::Gun:
            Level = 4;
            NumBullet = MaxNumBullet = 2;
            ChangeAnimation();
            HasGun = true;
            break;
        case GiftKind::Shield: EnableProtect(kShieldTime); break;
        case GiftKind::Freeze: {
            CancelInvoke("ReActiveEnemy");
            auto* spawner = EnemyManager::Instance.Get();
            if (spawner) {
                for (auto& e : spawner->Enemys)
                    if (auto* tank = e.Get()) world().Tweens().PauseAll(tank->gameObject());
                spawner->Look = true;
            }
            Invoke("ReActiveEnemy", kFreezeTime, [this] { ReActiveEnemy(); });
            break;
        }
        case GiftKind::DestroyAll: {
            auto* spawner = EnemyManager::Instance.Get();
            if (!spawner) break;
            for (auto& e : spawner->Enemys) {
                auto* tank = e.Get();
                if (!tank) continue;
                PlayGiftTaken();
                SoundController::PlayEffect(SoundEffect::Grenade);
                if (battle) world().ObjectPool().Spawn(battle->BuzzEffect, tank->transform().Position());
                // Destroy lands at the end of the frame; until then the tank must not step on,
                // fire or hear its slide end.
                tank->StopAllCoroutines();
                tank->CancelInvoke();
                world().Tweens().KillAll(tank->gameObject());
                world().Destroy(&tank->gameObject());
            }
            spawner->Enemys.clear();
            spawner->CheckLevelComplete();
            break;
        }
        default: break;
    }
}

void Player::ReActiveEnemy() {
    if (auto* spawner = EnemyManager::Instance.Get()) {
        for (auto& e : spawner->Enemys)
            if (auto* tank = e.Get()) world().Tweens().ResumeAll(tank->gameObject());
        spawner->Look = false;
    }
}

void Player::EnableRock() {
    _count = 0;
    isHideRock = false;
    CancelInvoke("UnableRock");
    ForEachRock([](Block& block) { block.gameObject().SetActive(true); });
    Invoke("UnableRock", kRockTime, [this] { UnableRock(); });
}

void Player::UnableRock() {
    _count = 0;
    InvokeRepeating("BlinkRock", kBlinkRate, kBlinkRate, [this] { BlinkRock(); });
}

void Player::BlinkRock() {
    if (isHideRock) {
        ForEachRock([](Block& block) { block.gameObject().SetActive(false); });
        _count += 1;
    } else {
        ForEachRock([](Block& block) {
            block.gameObject().SetActive(true);
            block.Reset();
        });
    }
    if (_count > kBlinkHides - 1) CancelInvoke("BlinkRock");
    isHideRock = !isHideRock;
}
