// The "Gallery" scene: every sprite of the atlas, every animation, every UI control and every
// sound on one screen — the art and the toolkit at a glance, and a manual check of the event
// system (tap a sound tile to hear it, drag the scroll view, hold the hold button, steer the
// stick with the pointer or the arrow keys).
//
// Headless-safe: it reads the SpriteAtlas and AnimationLibrary services when present and lists
// the sounds of <assets>/sounds; without them those sections stay empty.
#pragma once

namespace platform {

class World;

inline constexpr const char* kGallerySceneName = "Gallery";

// Registers the scene under kGallerySceneName.
void RegisterGalleryScene(World& world);

}  // namespace platform
