// UiWalk: the canvases and their elements in draw order, with what the canvas groups above each
// element say. Drawing walks the list forwards; hit tests walk it backwards (topmost first).
//
// Guarantees: root canvases by sorting order, ties in creation order; inside a canvas a pre-order
// walk of the hierarchy (a parent before its children, children in order), skipping inactive
// objects and their subtrees. Group alpha multiplies down the tree (enabled groups only). The
// children of a scroll view are clipped to its rectangle (nested views intersect).
#pragma once

#include <vector>

#include "platform/Math.h"

namespace platform {

class World;
class GameObject;
class Canvas;
class RectTransform;

namespace ui {

struct UiNode {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;  // may be null (objects that only group others)
    Canvas* canvas = nullptr;       // the root canvas it is drawn in
    float alpha = 1;                // product of the group alphas above and on it
    bool takesInput = true;         // no group above or on it refuses interaction or raycasts
    bool clipped = false;           // below a scroll view: shown and hit only inside clip
    Rect clip;                      // canvas space
};

// Root canvases of active objects, in draw order.
std::vector<Canvas*> RootCanvasesInOrder(World& world);
// Appends every active object of the canvas's tree, in draw order.
void CollectNodes(Canvas& canvas, std::vector<UiNode>& out);
// Every node of every root canvas, in draw order.
std::vector<UiNode> CollectAll(World& world);
// True when no enabled canvas group at or above the object is non-interactable.
bool GroupsAllowInteraction(const GameObject& object);

}  // namespace ui
}  // namespace platform
