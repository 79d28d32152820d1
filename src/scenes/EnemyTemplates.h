// The enemy tank templates ("Enemy1" .. "Enemy5", indexed by the wave table's kinds 0..4), the
// enemy spawner, its counter on the heads-up display, and the battle's single gift object.
#pragma once

#include <string>
#include <vector>

namespace platform {
class World;
class GameObject;
class Transform;
class Text;
}  // namespace platform

namespace scenes {

// Template names by wave-table kind.
std::vector<std::string> EnemyTemplateNames();
// Registers the enemy tank templates.
void RegisterEnemyTemplates(platform::World& world);
// Builds the (inactive) enemy spawner of the battle scene under parent; returns its object.
platform::GameObject* BuildEnemySpawner(platform::World& world, platform::Transform* parent);
// Builds the counter of enemies still to come (icon "hud_enemy" and the label
// "TextNumberEnemy") on the canvas at the given anchored position, and hands the label to the
// spawner when one is given.
platform::Text* BuildEnemyCounter(platform::World& world, platform::Transform& canvas, platform::GameObject* spawner,
                                  float x = -200, float y = -290);
// Builds the battle's single gift object (hidden) under parent; returns it.
platform::GameObject* BuildGiftObject(platform::World& world, platform::Transform* parent);

}  // namespace scenes
