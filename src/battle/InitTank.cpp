/*
 * Puts the effect under the battle's map on Start, if there is one, and despawns it one second
 * after each enabling.
 */
#include "battle/InitTank.h"

#include "battle/ManagerController.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/World.h"

void InitTank::Start() {
    if (auto* battle = ManagerController::Instance.Get())
        if (auto* map = battle->GameMap.Get()) transform().SetParent(&map->transform(), true);
}

void InitTank::OnEnable() {
    Invoke("Hide", 1, [this] { Hide(); });
}

void InitTank::Hide() { world().ObjectPool().Despawn(&gameObject()); }
