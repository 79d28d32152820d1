#include "scenes/EnemyTemplates.h"

#include "platform/World.h"

namespace scenes {

void RegisterEnemyTemplates(platform::World&) {}

platform::GameObject* BuildEnemySpawner(platform::World& world, platform::Transform* parent) {
    auto* o = world.CreateObject("EnemyManager", parent);
    o->SetActive(false);
    return o;
}

platform::GameObject* BuildGiftObject(platform::World& world, platform::Transform* parent) {
    auto* o = world.CreateObject("Gift", parent);
    o->SetActive(false);
    return o;
}

}  // namespace scenes
