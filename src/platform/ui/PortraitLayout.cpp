#include "platform/ui/PortraitLayout.h"

#include <memory>
#include <vector>

#include "platform/GameObject.h"
#include "platform/ScreenSize.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/ui/UI.h"

namespace platform {

namespace {
ScreenShape ShapeOf(const World& world) {
    const auto* screen = world.Service<ScreenSize>();
    return screen ? screen->Shape() : ScreenShape::Landscape;
}
}  // namespace

// The layouts of one world and the shape they were last given.
struct PortraitWatch : std::enable_shared_from_this<PortraitWatch> {
    std::vector<PortraitLayout*> layouts;
    ScreenShape shape = ScreenShape::Landscape;
};

void PortraitLayout::Awake() {
    auto* watch = world().Service<PortraitWatch>();
    if (watch) {
        _watch = watch->shared_from_this();
    } else {
        _watch = std::make_shared<PortraitWatch>();
        world().SetService<PortraitWatch>(_watch.get());
        World* w = &world();
        // Owned by the hook as well: it outlives the layouts of every scene.
        world().AddFrameStartHook([w, shared = _watch] {
            const ScreenShape now = ShapeOf(*w);
            if (now == shared->shape) return;
            shared->shape = now;
            // Copied: applying may not add or remove layouts, but a copy costs nothing here.
            const std::vector<PortraitLayout*> layouts = shared->layouts;
            for (PortraitLayout* layout : layouts)
                if (layout->IsActiveAndEnabled()) layout->Apply();
        });
        _watch->shape = ShapeOf(world());
    }
    _watch->layouts.push_back(this);
    Apply();
}

void PortraitLayout::OnDestroy() {
    if (!_watch) return;
    std::erase(_watch->layouts, this);
    _watch.reset();
}

template <class F>
PortraitLayout& PortraitLayout::Give(F set) {
    if (_editPortrait) set(portrait);
    if (_editCompact) set(compact);
    Changed();
    return *this;
}

PortraitLayout& PortraitLayout::Place(Vec2 anchor, Vec2 position, Vec2 size) {
    return Give([&](Values& v) {
        v.anchorMin = v.anchorMax = anchor;
        v.anchoredPosition = position;
        v.sizeDelta = size;
    });
}

PortraitLayout& PortraitLayout::Place(Vec2 anchor, Vec2 position) {
    return Give([&](Values& v) {
        v.anchorMin = v.anchorMax = anchor;
        v.anchoredPosition = position;
    });
}

PortraitLayout& PortraitLayout::Size(Vec2 size) {
    return Give([&](Values& v) { v.sizeDelta = size; });
}

PortraitLayout& PortraitLayout::Scale(float scale) {
    return Give([&](Values& v) { v.scale = Vec3{scale, scale, 1}; });
}

PortraitLayout& PortraitLayout::Font(int size) {
    return Give([&](Values& v) { v.fontSize = size; });
}

void PortraitLayout::Changed() {
    // Made on a portrait or compact screen outside a scene's load, the component woke (and took
    // that shape) before it was given its values: back to landscape, then the shape with them.
    if (_shape == ScreenShape::Landscape) return;
    Take(_landscape);
    _landscape = {};
    _shape = ScreenShape::Landscape;
    Apply();
}

void PortraitLayout::Take(const Values& v) {
    auto* rect = gameObject().GetComponent<RectTransform>();
    if (!rect) return;
    if (v.anchorMin) rect->anchorMin = *v.anchorMin;
    if (v.anchorMax) rect->anchorMax = *v.anchorMax;
    if (v.pivot) rect->pivot = *v.pivot;
    if (v.anchoredPosition) rect->anchoredPosition = *v.anchoredPosition;
    if (v.sizeDelta) rect->sizeDelta = *v.sizeDelta;
    if (v.scale) gameObject().transform().SetLocalScale(*v.scale);
    if (auto* text = gameObject().GetComponent<Text>(); text && v.fontSize) text->fontSize = *v.fontSize;
}

void PortraitLayout::Apply() {
    const ScreenShape now = ShapeOf(world());
    if (now == _shape) return;
    auto* rect = gameObject().GetComponent<RectTransform>();
    if (!rect) return;
    if (_shape != ScreenShape::Landscape) {
        Take(_landscape);
        _landscape = {};
    }
    if (now != ScreenShape::Landscape) {
        const Values& shape = now == ScreenShape::Portrait ? portrait : compact;
        // Only the values this shape sets are kept, each as it stands now.
        auto keep = [](const auto& wanted, auto& kept, const auto& value) {
            if (wanted) kept = value;
        };
        keep(shape.anchorMin, _landscape.anchorMin, rect->anchorMin);
        keep(shape.anchorMax, _landscape.anchorMax, rect->anchorMax);
        keep(shape.pivot, _landscape.pivot, rect->pivot);
        keep(shape.anchoredPosition, _landscape.anchoredPosition, rect->anchoredPosition);
        keep(shape.sizeDelta, _landscape.sizeDelta, rect->sizeDelta);
        keep(shape.scale, _landscape.scale, gameObject().transform().LocalScale());
        if (auto* text = gameObject().GetComponent<Text>()) keep(shape.fontSize, _landscape.fontSize, text->fontSize);
        Take(shape);
    }
    _shape = now;
}

}  // namespace platform
