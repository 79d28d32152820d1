// PortraitLayout: how a rectangle lies on a portrait screen, where it differs from landscape.
//
// A screen is built once, for landscape; an object that must move, resize or rescale when the
// phone is held upright carries this component with the values it takes then. Whenever the
// world's ScreenSize changes shape (a resize, a turned phone, the first frame) the component
// applies its portrait values, or puts back the landscape ones it found, so each orientation
// shows its own layout at every resize. Values left unset stay as the screen and its behaviours
// set them (a scroll view's content keeps its page's position when only its width is given).
//
// Guarantees: applied when the object wakes, when a value is set, each time it is shown and at
// the start of the first frame after the shape changed (the window changes it between frames), so
// nothing is drawn or hit-tested in the other layout. One frame-start hook of the world watches
// the shape for every layout of it, so a frame in which nothing turns costs them nothing; a
// landscape screen never sees a value of this component (nothing is written until the first
// change to portrait). Assumes: the object carries a RectTransform.
#pragma once

#include <memory>
#include <optional>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

struct PortraitWatch;

class PortraitLayout : public Component {
public:
    struct Values {
        std::optional<Vec2> anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        std::optional<Vec3> scale;
        // The font size of the object's Text.
        std::optional<int> fontSize;
    };
    // What the object takes on a portrait screen.
    Values portrait;

    // Anchored at one point of the parent with a fixed size, as RectTransform::Place.
    PortraitLayout& Place(Vec2 anchor, Vec2 position, Vec2 size);
    PortraitLayout& Place(Vec2 anchor, Vec2 position);
    PortraitLayout& Size(Vec2 size);
    PortraitLayout& Scale(float scale);
    PortraitLayout& Font(int size);

    void Awake() override;
    void OnEnable() override { Apply(); }
    void OnDestroy() override;

private:
    friend struct PortraitWatch;
    void Apply();
    void Take(const Values& values);
    // A value set while portrait is taken at once.
    void Changed();
    bool _portrait = false;
    // What the rectangle had before it first went portrait.
    Values _landscape;
    // The world's watch of the screen's shape, shared by its layouts and its frame-start hook.
    std::shared_ptr<PortraitWatch> _watch;
};

}  // namespace platform
