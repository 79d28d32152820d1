// Layout of anchored rectangles. Every read derives the rectangle afresh from the parents, so a
// rectangle is never stale after a parent moves, resizes or scales.
//
// Model: each rectangle is laid out unscaled in its parent's unscaled space, then mapped to the
// canvas by the chain of scales about each ancestor's pivot (an axis-aligned affine map: no
// rotation in the UI).
#include "platform/ui/UiLayout.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/ui/UI.h"

namespace platform {

namespace ui {

Rect Affine::Apply(Rect r) const {
    float x0 = offset.x + scale.x * r.xMin, x1 = offset.x + scale.x * r.xMax;
    float y0 = offset.y + scale.y * r.yMin, y1 = offset.y + scale.y * r.yMax;
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

Canvas* RootCanvasOf(const GameObject& object) {
    Canvas* found = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

namespace {

// The canvas rectangle an object sits in when no rectangle lies between it and its canvas.
Resolved CanvasFrame(const GameObject& object) {
    Resolved r;
    Canvas* canvas = RootCanvasOf(object);
    Vec2 size = canvas ? canvas->Resolution() : Vec2{1280, 720};
    r.local = {0, 0, size.x, size.y};
    return r;
}

bool IsRootCanvas(const GameObject& object) {
    return object.GetComponent<Canvas>() && RootCanvasOf(object) == object.GetComponent<Canvas>();
}

}  // namespace

Resolved ResolveParent(const RectTransform& rect) {
    for (const Transform* t = rect.transform().Parent(); t; t = t->Parent()) {
        const GameObject& o = t->gameObject();
        if (IsRootCanvas(o)) return CanvasFrame(o);
        if (auto* parent = o.GetComponent<RectTransform>()) return Resolve(*parent);
    }
    return CanvasFrame(rect.gameObject());
}

Resolved Resolve(const RectTransform& rect) {
    const GameObject& object = rect.gameObject();
    if (IsRootCanvas(object)) return CanvasFrame(object);
    Resolved parent = ResolveParent(rect);
    const Rect& p = parent.local;
    Vec2 pMin{p.xMin, p.yMin}, pSize{p.Width(), p.Height()};
    Vec2 aMin{pMin.x + rect.anchorMin.x * pSize.x, pMin.y + rect.anchorMin.y * pSize.y};
    Vec2 aMax{pMin.x + rect.anchorMax.x * pSize.x, pMin.y + rect.anchorMax.y * pSize.y};
    Vec2 size = (aMax - aMin) + rect.sizeDelta;
    Vec3 moved = rect.transform().LocalPosition();
    Vec2 pivotAt{aMin.x + (aMax.x - aMin.x) * rect.pivot.x + rect.anchoredPosition.x + moved.x,
                 aMin.y + (aMax.y - aMin.y) * rect.pivot.y + rect.anchoredPosition.y + moved.y};
    Resolved r;
    r.local = {pivotAt.x - size.x * rect.pivot.x, pivotAt.y - size.y * rect.pivot.y,
               pivotAt.x + size.x * (1 - rect.pivot.x), pivotAt.y + size.y * (1 - rect.pivot.y)};
    Vec3 s = rect.transform().LocalScale();
    // toCanvas(p) = parent(pivot + (p - pivot) * s)
    const Affine& k = parent.toCanvas;
    r.toCanvas.scale = {k.scale.x * s.x, k.scale.y * s.y};
    r.toCanvas.offset = {k.offset.x + k.scale.x * pivotAt.x * (1 - s.x),
                         k.offset.y + k.scale.y * pivotAt.y * (1 - s.y)};
    return r;
}

}  // namespace ui
}  // namespace platform
