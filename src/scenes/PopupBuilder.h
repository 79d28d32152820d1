// The battle's popups (pause, game over, win, revive offer) and the floating score label.
#pragma once

namespace platform {
class World;
class GameObject;
class Transform;
}  // namespace platform

namespace scenes {

// Registers the floating score label template ("ScorePrefab").
void RegisterPopupTemplates(platform::World& world);
// Builds the popups of the battle under the battle's canvas; returns the popup root object.
platform::GameObject* BuildGamePopups(platform::World& world, platform::Transform& canvas);

}  // namespace scenes
