// Bullet: every shot of the game. Flies by its body's velocity; the first accepted contact stops
// it, shows its blast area and returns it to the pool two physics steps later.
//
// Guarantees: contacts are judged by tag alone — bullets fly on over water, through gifts and
// through tanks of their own side; a player bullet gives its shot back on every accepted
// contact it handles, and also when an enemy bullet switches it off in flight (it then goes
// straight back to the pool); a castle hit loses the battle after the two-step wait.
#pragma once

#include <string_view>

#include "battle/Vocabulary.h"
#include "combat/MoveDirection.h"
#include "platform/Component.h"
#include "platform/Coroutine.h"
#include "platform/Ref.h"

namespace platform {
class GameObject;
class Collider2D;
}  // namespace platform

class Bullet : public platform::Component {
public:
    // The blast area, hidden while flying.
    platform::Ref<platform::GameObject> Child;
    MoveDirection Direct = MoveDirection::Up;
    bool _move = true;
    // Breaks steel (level 4 player bullets).
    bool CanDestroyStone = false;

    // Tags the bullet and its blast area (tag::PlayerBullet or tag::EnemyBullet).
    void SetTag(battlefield::Tag t);

    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;

private:
    platform::Co OnHit(platform::Ref<platform::Collider2D> other);
};
