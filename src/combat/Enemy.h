// Enemy: an enemy tank. Drives in steps of two tiles, looks ahead with its front sensor
// (EnemyCollition), goes straight most of the time, turns at random when blocked or by chance,
// and fires along its direction at a fixed pace. Takes as many hits as its Level; a gift carrier
// drops a gift at its first hit. The kinds differ in how they turn — Enemy1 uniformly at random,
// Enemy2..Enemy4 by the weighted roll with fixed thresholds (WeightedEnemy, one body) — and in
// their template settings (speed, fire pace, shells, points); a carrier of "Enemy4" takes four hits.
//
// Guarantees:
// - One life per object: once destroyed it is deactivated (or deleted by the destroy-all gift)
//   and never goes back to the pool, so start-up runs once per spawn.
// - A step waits one physics step after turning so the sensor reports from its new place; a
//   blocked tank therefore turns again exactly one physics step later.
// - Shots are fired only at step ends and direction changes, at most once per AttackSpeed.
// - The last enemy's death reports the win before its points are added.
// Assumes: ManagerController::Instance and EnemyManager::Instance are the battle of its scene.
#pragma once

#include <string>
#include <vector>

#include "combat/MoveDirection.h"
#include "platform/Component.h"
#include "platform/Coroutine.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {
class Animator;
class Collider2D;
}  // namespace platform

class Enemy : public platform::Component {
public:
    // Points for destroying this tank (template setting).
    int EScore = 100;
    // Seconds one step (two tiles) takes (template setting).
    float MoveSpeed = 0.21f;
    // Cumulative thresholds of the weighted direction roll (kinds 2..4).
    int PercentUp = 10;
    int PercentRight = 35;
    int PercentLeft = 60;
    int PercentDown = 100;
    // Gift carrier; cleared at its first hit.
    bool _isSpecial = false;
    // Kind name used in the animation state names ("<EnemyName>-<look>").
    std::string EnemyName = "Enemy1";
    // Seconds between two permissions to fire (template setting).
    float AttackSpeed = 2.0f;
    // Hits still needed; also picks the look.
    int Level = 1;
    // World units per second of its bullets (template setting).
    float BulletSpeed = 1.5f;
    MoveDirection Direct = MoveDirection::Up;
    // Blockers the front sensor touches now.
    std::vector<platform::Ref<platform::Collider2D>> _colliders;
    // Facing rotations (x, y, z degrees): Up, Down, Right (-90), Left (90).
    std::vector<platform::Vec3> _directScale{{0, 0, 0}, {0, 0, 180}, {0, 0, -90}, {0, 0, 90}};
    // A shot is due.
    bool _attack = false;
    // The tank's animator (set with the template; found on the object or a child otherwise).
    platform::Ref<platform::Animator> _ani;

    // Right after the pool hands the tank out, before its start-up.
    void InitEnemy(int level, bool special);
    // Start-up: the first direction, then the fire pace.
    void Start() override;

    // One hit from a player bullet.
    void Kill();
    // Picks a direction (kind-specific), then fires if due and starts a step. The base keeps
    // Direct; a kind picks first and then calls this.
    virtual void ChangeDirect();
    // Starts the step sequence for the direction; Stand does nothing.
    void Move(MoveDirection direct);
    // A step's slide completed.
    void MoveComplete();
    // Fires one bullet along Direct.
    void Attack();
    // Marks a shot as due (repeated every AttackSpeed).
    void SetAttack();
    // From the front sensor.
    void TriggerEnter(platform::Collider2D& collider);
    void TriggerExit(platform::Collider2D& collider);

    // The state name "<EnemyName>-<look>".
    std::string LookName(int look) const;
    // The weighted roll of kinds 2..4 for a draw r in 0..99: the first way whose cumulative
    // threshold reaches r (Up, Right, Left, Down); Direct when none does.
    MoveDirection WeightedDirection(int r) const;
    // Sets the fixed thresholds of the weighted roll (10, 35, 60, 100).
    void SetFixedThresholds();

private:
    platform::Co MoveUp();
    platform::Co MoveDown();
    platform::Co MoveLeft();
    platform::Co MoveRight();
    platform::Co Step(MoveDirection direct);
    void PlayLook(int look);
};
