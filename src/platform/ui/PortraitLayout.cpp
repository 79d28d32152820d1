#include "platform/ui/PortraitLayout.h"

#include <memory>
#include <vector>

#include "platform/GameObject.h"
#include "platform/ScreenSize.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/ui/UI.h"

namespace platform {

// The layouts of one world and the orientation they were last given.
struct PortraitWatch : std::enable_shared_from_this<PortraitWatch> {
    std::vector<PortraitLayout*> layouts;
    bool portrait = false;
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
            const auto* screen = w->Service<ScreenSize>();
            const bool portraitNow = screen && screen->Portrait();
            if (portraitNow == shared->portrait) return;
            shared->portrait = portraitNow;
            // Copied: applying may not add or remove layouts, but a copy costs nothing here.
            const std::vector<PortraitLayout*> layouts = shared->layouts;
            for (PortraitLayout* layout : layouts)
                if (layout->IsActiveAndEnabled()) layout->Apply();
        });
        const auto* screen = world().Service<ScreenSize>();
        _watch->portrait = screen && screen->Portrait();
    }
    _watch->layouts.push_back(this);
    Apply();
}

void PortraitLayout::OnDestroy() {
    if (!_watch) return;
    std::erase(_watch->layouts, this);
    _watch.reset();
}

PortraitLayout& PortraitLayout::Place(Vec2 anchor, Vec2 position, Vec2 size) {
    Place(anchor, position);
    portrait.sizeDelta = size;
    Changed();
    return *this;
}

PortraitLayout& PortraitLayout::Place(Vec2 anchor, Vec2 position) {
    portrait.anchorMin = portrait.anchorMax = anchor;
    portrait.anchoredPosition = position;
    Changed();
    return *this;
}

PortraitLayout& PortraitLayout::Size(Vec2 size) {
    portrait.sizeDelta = size;
    Changed();
    return *this;
}

PortraitLayout& PortraitLayout::Scale(float scale) {
    portrait.scale = Vec3{scale, scale, 1};
    Changed();
    return *this;
}

PortraitLayout& PortraitLayout::Font(int size) {
    portrait.fontSize = size;
    Changed();
    return *this;
}

void PortraitLayout::Changed() {
    // Made on a portrait screen outside a scene's load, the component woke (and went portrait)
    // before it was given its values: back to landscape, then portrait with them.
    if (!_portrait) return;
    Take(_landscape);
    _landscape = {};
    _portrait = false;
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
    const auto* screen = world().Service<ScreenSize>();
    const bool portraitNow = screen && screen->Portrait();
    if (portraitNow == _portrait) return;
    auto* rect = gameObject().GetComponent<RectTransform>();
    if (!rect) return;
    if (portraitNow) {
        // Only the values this component sets are kept, each as it stands now.
        auto keep = [](const auto& wanted, auto& kept, const auto& now) {
            if (wanted) kept = now;
        };
        keep(portrait.anchorMin, _landscape.anchorMin, rect->anchorMin);
        keep(portrait.anchorMax, _landscape.anchorMax, rect->anchorMax);
        keep(portrait.pivot, _landscape.pivot, rect->pivot);
        keep(portrait.anchoredPosition, _landscape.anchoredPosition, rect->anchoredPosition);
        keep(portrait.sizeDelta, _landscape.sizeDelta, rect->sizeDelta);
        keep(portrait.scale, _landscape.scale, gameObject().transform().LocalScale());
        if (auto* text = gameObject().GetComponent<Text>())
            keep(portrait.fontSize, _landscape.fontSize, text->fontSize);
        Take(portrait);
    } else {
        Take(_landscape);
    }
    _portrait = portraitNow;
}

}  // namespace platform
