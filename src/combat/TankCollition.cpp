/*
 * Trigger enter and exit keep a duplicate-free list of touched obstacles on the battle's player
 * tank, which is looked up again on each call, so the sensor holds no state.
 */
#include "combat/TankCollition.h"

#include <algorithm>

#include "battle/ManagerController.h"
#include "battle/Vocabulary.h"
#include "combat/Player.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"

namespace {
bool Kept(const platform::GameObject& o) {
    return battlefield::IsWall(o.tag) || o.CompareTag(battlefield::tag::Enemy) ||
           o.CompareTag(battlefield::tag::Castle);
}
Player* Tank() {
    auto* battle = ManagerController::Instance.Get();
    return battle ? AsPlayer(battle->Player1.Get()) : nullptr;
}
}  // namespace

void TankCollition::OnTriggerEnter2D(platform::Collider2D& other) {
    auto* tank = Tank();
    if (!tank || !Kept(other.gameObject())) return;
    auto& list = tank->_collitions;
    if (std::find(list.begin(), list.end(), &other) == list.end()) list.emplace_back(&other);
}

void TankCollition::OnTriggerExit2D(platform::Collider2D& other) {
    // No tag test is needed: erasing an unlisted collider changes nothing, as when KillPlayer has
    // already cleared the list before the exit arrives.
    if (auto* tank = Tank()) std::erase_if(tank->_collitions, [&](const auto& c) { return c == &other; });
}
