/*
 * Flattens the active UI into one list in draw order. Root canvases are chosen and sorted first,
 * then each hierarchy is walked depth first, handing a UiNode down by value so that alpha, input
 * and clip build up per branch. GroupsAllowInteraction goes the other way, climbing from one
 * object.
 */
#include "platform/ui/UiWalk.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/RenderRegistry.h"
#include "platform/ui/UI.h"
#include "platform/ui/UiLayout.h"

namespace platform::ui {

std::vector<Canvas*> RootCanvasesInOrder(World& world) {
    std::vector<Canvas*> all;
    if (auto* registry = world.Service<RenderRegistry>())
        all = registry->Canvases();
    else
        all = world.FindObjectsOfType<Canvas>();
    std::vector<std::pair<Canvas*, size_t>> roots;
    for (size_t i = 0; i < all.size(); ++i) {
        Canvas* c = all[i];
        // A canvas nested in another is left out because the walk from its root reaches it anyway;
        // keeping it would list its nodes twice.
        if (!c->IsActiveAndEnabled() || RootCanvasOf(c->gameObject()) != c) continue;
        // Without a registry the scan is in creation order already.
        roots.push_back({c, c->Sequence() ? static_cast<size_t>(c->Sequence()) : i});
    }
    std::stable_sort(roots.begin(), roots.end(), [](auto& a, auto& b) {
        if (a.first->sortingOrder != b.first->sortingOrder) return a.first->sortingOrder < b.first->sortingOrder;
        return a.second < b.second;
    });
    std::vector<Canvas*> out;
    for (auto& [c, order] : roots) out.push_back(c);
    return out;
}

namespace {
Rect Intersect(Rect a, Rect b) {
    Rect r{std::max(a.xMin, b.xMin), std::max(a.yMin, b.yMin), std::min(a.xMax, b.xMax), std::min(a.yMax, b.yMax)};
    // Rectangles that do not meet collapse to zero width instead of turning inside out: x 0..100
    // against 150..200 gives 150..100, corrected to 150..150.
    if (r.xMax < r.xMin) r.xMax = r.xMin;
    if (r.yMax < r.yMin) r.yMax = r.yMin;
    return r;
}

void Walk(GameObject& o, UiNode node, std::vector<UiNode>& out) {
    if (!o.activeInHierarchy()) return;
    if (auto* group = o.GetComponent<CanvasGroup>(); group && group->enabled()) {
        node.alpha *= group->alpha;
        if (!group->interactable || !group->blocksRaycasts) node.takesInput = false;
    }
    node.object = &o;
    node.rect = o.GetComponent<RectTransform>();
    out.push_back(node);
    // The node is already in the list, so a scroll view's own entry keeps only the clip from
    // above; the narrowed clip reaches just its descendants.
    if (auto* scroll = o.GetComponent<ScrollRect>(); scroll && scroll->enabled() && node.rect) {
        Rect own = node.rect->CanvasRect();
        node.clip = node.clipped ? Intersect(node.clip, own) : own;
        node.clipped = true;
    }
    for (auto* child : o.transform().Children()) Walk(child->gameObject(), node, out);
}
}  // namespace

void CollectNodes(Canvas& canvas, std::vector<UiNode>& out) {
    UiNode root;
    root.canvas = &canvas;
    Walk(canvas.gameObject(), root, out);
}

std::vector<UiNode> CollectAll(World& world) {
    std::vector<UiNode> out;
    for (auto* c : RootCanvasesInOrder(world)) CollectNodes(*c, out);
    return out;
}

// Looks at interactable alone: a group that merely stops raycasts clears takesInput in the walk
// yet passes here.
bool GroupsAllowInteraction(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        if (auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
    return true;
}

}  // namespace platform::ui
