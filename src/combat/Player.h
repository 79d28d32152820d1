// Player: the player's tank — steering with help at corners, firing with a limit on bullets in
// flight and a hold repeat, its level (1..4), shield, gun, lives, death and revival, and gift
// pickup. Derives its stepping from BasicPlayerMove.
//
// Guarantees: 0 <= NumBullet <= MaxNumBullet <= 2; DestroyBullet never raises NumBullet above
// MaxNumBullet. Nothing fires before the battle begins (GameState < 0), while wrecked, or after
// the loss (CanAttack false). Shield, revival and hold timers run on game time.
// The gift effects (ActiveGift and its companions) are in PlayerGifts.cpp.
// Assumes: ManagerController::Instance is the battle of the tank's scene.
#pragma once

#include <vector>

#include "combat/BasicPlayerMove.h"
#include "platform/Coroutine.h"
#include "platform/Ref.h"

namespace platform {
class Animator;
class Collider2D;
class GameObject;
class Joystick;
}  // namespace platform

class Player : public BasicPlayerMove {
public:
    // CanAttack, HasGun, Life and Level are the battle's view of the tank (PlayerTank).
    bool IsProtecting = true;
    // The animated body: its transform carries the facing, its state the level.
    platform::Ref<platform::Animator> _ani;
    // The shield's picture, shown while IsProtecting.
    platform::Ref<platform::GameObject> _protect;
    // Obstacles touching the tank (kept by TankCollition).
    std::vector<platform::Ref<platform::Collider2D>> _collitions;
    float holdTime = 0;
    int NumBullet = 1;
    int MaxNumBullet = 1;
    // The last joystick angle, degrees.
    float angle = 0;
    // The castle ring's blinking.
    bool isHideRock = false;
    int _count = 0;

    // Start-up: a 5 s shield, then the probes.
    void Awake() override;
    // Space: fire on the press, then the hold repeat.
    void FixedUpdate() override;
    // Gift pickup.
    void OnTriggerEnter2D(platform::Collider2D& other) override;

    // Steering from the stick's axes (each -1..1); called every frame while deflected.
    void JoytickMove(platform::Joystick& joystick);
    void JoytickMove(float horizontal, float vertical);
    // The fire control: pressed, and every frame while held.
    void Fire();
    void Hold();
    void DpadDown(int d);
    void DpadUp();

    // A player bullet exploded: one shot back.
    void DestroyBullet();
    // Hit by an enemy bullet (a sequence; start it on this component).
    platform::Co KillPlayer();
    // Back at the start point with a 5 s shield.
    void RevivalPlayer() override;
    // Plays the state "Tank1-<Level>".
    void ChangeAnimation() override;
    void EnableProtect(int time);

    // Gift effects (PlayerGifts.cpp).
    void ActiveGift(int id) override;
    void EnableRock();
    void UnableRock();
    void BlinkRock();
    void ReActiveEnemy();

    // Spawns one bullet along CurrentDirection.
    void Attack();
    void DisableProtect();
    void SetGameover();
};

// The battle holds its tank as a PlayerTank; every PlayerTank is a Player.
inline Player* AsPlayer(PlayerTank* tank) { return static_cast<Player*>(tank); }
