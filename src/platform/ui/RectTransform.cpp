// Anchored rectangles: the setters, and the reads, which resolve through UiLayout.
#include "platform/ui/UI.h"

#include "platform/GameObject.h"
#include "platform/ui/UiLayout.h"

namespace platform {

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt) {
    // With both anchors on one point the parent's size adds nothing, so sizeDelta is the whole
    // size.
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    pivot = pivotAt;
}

void RectTransform::Stretch(Vec2 offsetMin, Vec2 offsetMax) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // The anchors span the parent, so sizeDelta is the difference from its size: insets of 10 and
    // 30 give -40.
    sizeDelta = {-(offsetMin.x + offsetMax.x), -(offsetMin.y + offsetMax.y)};
    // Places the pivot so that the edges meet the insets: with pivot 0.5, insets 10 and 30 give 5
    // - 15 = -10. It uses the current pivot, so set that first.
    anchoredPosition = {offsetMin.x * (1 - pivot.x) - offsetMax.x * pivot.x,
                        offsetMin.y * (1 - pivot.y) - offsetMax.y * pivot.y};
}

Rect RectTransform::CanvasRect() const { return ui::Resolve(*this).CanvasRect(); }

Rect RectTransform::ParentRect() const {
    auto parent = ui::ResolveParent(*this);
    return parent.toCanvas.Apply(parent.local);
}

Vec2 RectTransform::Size() const {
    auto r = ui::Resolve(*this);
    return {r.local.Width(), r.local.Height()};
}

Canvas* RectTransform::RootCanvas() const { return ui::RootCanvasOf(gameObject()); }

}  // namespace platform
