/*
 * Feeds the enemy tank's list of blockers from the sensor's trigger events; the tank reads that
 * list before each slide.
 */
#include "combat/EnemyCollition.h"

#include <string_view>

#include "battle/Vocabulary.h"
#include "combat/Enemy.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"

namespace {
bool Blocks(std::string_view tag) {
    return battlefield::IsWall(tag) || tag == battlefield::tag::Castle || tag == battlefield::tag::Player;
}
}  // namespace

void EnemyCollition::OnTriggerEnter2D(platform::Collider2D& other) {
    auto* tank = enemy.Get();
    if (!tank) return;
    const auto& tag = other.gameObject().tag;
    // Other enemies block, but the tank's own collider must not, or it would block itself.
    if (Blocks(tag) || (tag == battlefield::tag::Enemy && &other.gameObject() != &tank->gameObject()))
        tank->TriggerEnter(other);
}

void EnemyCollition::OnTriggerExit2D(platform::Collider2D& other) {
    // No tag filter is needed, since TriggerExit ignores colliders that were never listed.
    if (auto* tank = enemy.Get()) tank->TriggerExit(other);
}
