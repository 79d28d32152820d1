// The promotion's places in the scenes: the large panel inside the start screen's
// panelPromotion, and in "State", along the bottom edge, the two-item more-games list (left), the
// small panel (middle) and the "More games" control (right) that opens the three-picture panel.
#pragma once

namespace platform {
class World;
class GameObject;
class Transform;
}  // namespace platform

namespace scenes {

// Seconds after start-up before the small panel is switched on (so the cached catalogue is in).
inline constexpr float kSmallPanelDelay = 1.0f;

// Fills the start screen's (inactive) panelPromotion object with the large panel.
void BuildLargePromotion(platform::World& world, platform::GameObject& panelPromotion);
// The small panel, the two-item list, the "More games" control and its panel, under canvas.
void BuildStatePromotion(platform::World& world, platform::Transform& canvas);

}  // namespace scenes
