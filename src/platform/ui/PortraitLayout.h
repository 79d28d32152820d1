// PortraitLayout: how a rectangle lies on a portrait screen, and on a compact one (a small page
// on its side, ScreenSize.h), where it differs from landscape.
//
// A screen is built once, for landscape; an object that must move, resize or rescale when the
// phone is held upright, or on its side, carries this component with the values it takes then.
// Whenever the world's ScreenSize changes shape (a resize, a turned phone, the first frame) the
// component applies the values of the new shape, or puts back the landscape ones it found, so
// each shape shows its own layout at every resize. Values left unset stay as the screen and its
// behaviours set them (a scroll view's content keeps its page's position when only its width is
// given); a shape given no values at all is landscape's.
//
// Guarantees: applied when the object wakes, when a value is set, each time it is shown and at
// the start of the first frame after the shape changed (the window changes it between frames), so
// nothing is drawn or hit-tested in the other layout. One frame-start hook of the world watches
// the shape for every layout of it, so a frame in which nothing turns costs them nothing; a
// landscape screen never sees a value of this component (nothing is written until the first
// change to another shape). Assumes: the object carries a RectTransform.
#pragma once

#include <memory>
#include <optional>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ScreenSize.h"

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
    // What the object takes on a portrait screen, and on a compact one.
    Values portrait, compact;

    // The shapes the setters below give values to from now on: portrait (the default), compact,
    // or both (where a small page lays out alike either way).
    PortraitLayout& Portrait() { return Edit(true, false); }
    PortraitLayout& Compact() { return Edit(false, true); }
    PortraitLayout& PortraitAndCompact() { return Edit(true, true); }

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
    PortraitLayout& Edit(bool portraitToo, bool compactToo) {
        _editPortrait = portraitToo;
        _editCompact = compactToo;
        return *this;
    }
    // Gives the edited shapes a value.
    template <class F>
    PortraitLayout& Give(F set);
    void Apply();
    void Take(const Values& values);
    // A value set while its shape is taken at once.
    void Changed();
    bool _editPortrait = true, _editCompact = false;
    ScreenShape _shape = ScreenShape::Landscape;
    // What the rectangle had before it last left landscape.
    Values _landscape;
    // The world's watch of the screen's shape, shared by its layouts and its frame-start hook.
    std::shared_ptr<PortraitWatch> _watch;
};

}  // namespace platform
