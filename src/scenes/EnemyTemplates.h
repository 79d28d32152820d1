// The enemy tank templates, the enemy spawner and the gift object of the battle scene.
#pragma once

namespace platform {
class World;
class GameObject;
class Transform;
}  // namespace platform

namespace scenes {

// Registers the enemy tank templates.
void RegisterEnemyTemplates(platform::World& world);
// Builds the (disabled) enemy spawner of the battle scene under parent; returns its object.
platform::GameObject* BuildEnemySpawner(platform::World& world, platform::Transform* parent);
// Builds the battle's single gift object (hidden) under parent; returns it.
platform::GameObject* BuildGiftObject(platform::World& world, platform::Transform* parent);

}  // namespace scenes
