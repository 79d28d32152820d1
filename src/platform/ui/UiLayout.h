// UiLayout: the resolved geometry of a RectTransform, shared by layout, drawing and hit tests.
#pragma once

#include "platform/Math.h"

namespace platform {

class GameObject;
class Canvas;
class RectTransform;

namespace ui {

// p -> offset + scale * p, per axis.
struct Affine {
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};
    Vec2 Apply(Vec2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
    Rect Apply(Rect r) const;
};

// A rectangle unscaled in its own layout space, and the map from that space to the canvas.
struct Resolved {
    Rect local;
    Affine toCanvas;
    Rect CanvasRect() const { return toCanvas.Apply(local); }
};

Resolved Resolve(const RectTransform& rect);
// What the rectangle is laid out in: its parent rectangle, or the canvas.
Resolved ResolveParent(const RectTransform& rect);
// The topmost Canvas at or above the object, or null.
Canvas* RootCanvasOf(const GameObject& object);

}  // namespace ui
}  // namespace platform
