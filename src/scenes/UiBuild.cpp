// UI objects for the scene builders: a RectTransform, then the picture or the text.
#include "scenes/UiBuild.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/PortraitLayout.h"
#include "platform/ui/UI.h"

namespace scenes {

// The RectTransform is added and placed before the object is returned, so whatever AddUiImage,
// CreateUiLabel or a builder adds next comes after it in component order.
GameObject* CreateUiObject(World& world, const std::string& name, Transform* parent, Vec2 anchor, Vec2 position,
                           Vec2 size, Vec2 pivot) {
    auto* o = world.CreateObject(name, parent);
    o->AddComponent<platform::RectTransform>()->Place(anchor, position, size, pivot);
    return o;
}

// Expects an object that already has its RectTransform, since it adds only the Image. The returned
// pointer lets the builder set a colour or other fields afterwards.
platform::Image* AddUiImage(GameObject& o, const std::string& sprite) {
    auto* image = o.AddComponent<platform::Image>();
    image->sprite = sprite;
    return image;
}

platform::Image* CreateUiImage(World& world, const std::string& name, Transform* parent, Vec2 anchor, Vec2 position,
                               Vec2 size, const std::string& sprite) {
    return AddUiImage(*CreateUiObject(world, name, parent, anchor, position, size), sprite);
}

platform::Text* CreateUiLabel(World& world, const std::string& name, Transform* parent, Vec2 anchor, Vec2 position,
                              Vec2 size, const std::string& text, int fontSize) {
    auto* label = CreateUiObject(world, name, parent, anchor, position, size)->AddComponent<platform::Text>();
    label->text = text;
    label->fontSize = fontSize;
    return label;
}

namespace {
// Looks for an existing layout before adding one, so an object holds at most one PortraitLayout
// through these helpers. InPortrait followed by InCompact on the same object therefore works on
// one component, and the second call keeps what the first one set.
platform::PortraitLayout& LayoutOf(GameObject& o) {
    auto* layout = o.GetComponent<platform::PortraitLayout>();
    return layout ? *layout : *o.AddComponent<platform::PortraitLayout>();
}
}  // namespace

platform::PortraitLayout& InPortrait(GameObject& o) { return LayoutOf(o).Portrait(); }
platform::PortraitLayout& InCompact(GameObject& o) { return LayoutOf(o).Compact(); }
platform::PortraitLayout& InPortraitAndCompact(GameObject& o) { return LayoutOf(o).PortraitAndCompact(); }

// Background is created here, before the builder can add its own objects, so it is the canvas's
// first child and the rest of the screen comes after it.
Transform& BuildFrontEndCanvas(World& world) {
    auto* canvasObject = world.CreateObject("Canvas");
    canvasObject->AddComponent<platform::Canvas>();
    auto& canvas = canvasObject->transform();
    auto* background = world.CreateObject("Background", &canvas);
    background->AddComponent<platform::RectTransform>()->Stretch();
    // No sprite is set, so the image is a plain rectangle in this opaque dark green.
    background->AddComponent<platform::Image>()->color = {0.10f, 0.12f, 0.10f, 1};
    return canvas;
}

}  // namespace scenes
