/*
 * Turns the blast area's trigger contacts into terrain removal: bricks go whichever side fired,
 * steel only under a player bullet whose CanDestroyStone is set.
 */
#include "combat/BulletCollider.h"

#include <algorithm>

#include "battle/ManagerController.h"
#include "battle/Vocabulary.h"
#include "combat/Bullet.h"
#include "combat/Player.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"

void BulletCollider::OnTriggerEnter2D(platform::Collider2D& other) {
    auto& hit = other.gameObject();
    if (hit.CompareTag(battlefield::tag::Brick)) {
        hit.SetActive(false);
        // The hidden brick's collider also leaves the player tank's _collitions, so no entry for
        // it stays there.
        if (auto* battle = ManagerController::Instance.Get())
            if (auto* tank = AsPlayer(battle->Player1.Get()))
                std::erase_if(tank->_collitions, [&](const auto& c) { return c == &other; });
        return;
    }
    auto* bullet = Bullet.Get();
    if (gameObject().CompareTag(battlefield::tag::PlayerBullet) && hit.CompareTag(battlefield::tag::Stone) && bullet &&
        bullet->CanDestroyStone)
        hit.SetActive(false);
}
