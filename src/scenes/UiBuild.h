// The scene builders' one way of making UI objects: an object under a parent, laid out by a
// RectTransform, and optionally showing a picture or a text.
//
// Guarantees: an object made here carries its RectTransform first and then at most the one
// Image or Text asked for, so a builder's own components (buttons, behaviours) come after them
// and a lookup by type finds these first. Assumes: the parent (when given) lies under a Canvas;
// positions and sizes are in reference-canvas pixels.
#pragma once

#include <string>

#include "platform/Math.h"

namespace platform {
class World;
class GameObject;
class Transform;
class Image;
class Text;
class PortraitLayout;
}  // namespace platform

namespace scenes {

// The engine names every scene builder speaks in.
using platform::GameObject;
using platform::Transform;
using platform::Vec2;
using platform::World;

// Creates an object under parent whose RectTransform places it at anchor, position and size.
GameObject* CreateUiObject(World& world, const std::string& name, Transform* parent, Vec2 anchor, Vec2 position,
                           Vec2 size, Vec2 pivot = {0.5f, 0.5f});

// Adds an Image showing sprite to o ("" draws a plain rectangle of the image's colour).
platform::Image* AddUiImage(GameObject& o, const std::string& sprite);

// Creates a UI object (as CreateUiObject, centred pivot) that shows sprite; returns its Image.
platform::Image* CreateUiImage(World& world, const std::string& name, Transform* parent, Vec2 anchor, Vec2 position,
                               Vec2 size, const std::string& sprite);

// Creates a UI object (as CreateUiObject, centred pivot) that shows text; returns its Text.
platform::Text* CreateUiLabel(World& world, const std::string& name, Transform* parent, Vec2 anchor, Vec2 position,
                              Vec2 size, const std::string& text, int fontSize);

// The front end's canvas with its ground colour stretched under everything on it; returns the
// canvas's transform (the parent of the screen's objects).
Transform& BuildFrontEndCanvas(World& world);

// How o lies on a portrait screen, and on a compact one (platform/ui/PortraitLayout.h): the one
// way builders give a screen its upright layout and its layout for a small page on its side.
// Made on first use; later calls add to it.
platform::PortraitLayout& InPortrait(GameObject& o);
platform::PortraitLayout& InCompact(GameObject& o);
// Both, where a small page lays o out alike upright and on its side.
platform::PortraitLayout& InPortraitAndCompact(GameObject& o);

}  // namespace scenes
