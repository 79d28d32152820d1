// The stage editor's scene "Editor" (the map, the palette, the tools, the problems) and the
// "MyStages" page (the player's saved stages).
#pragma once

namespace platform {
class World;
}

namespace scenes {

void RegisterEditorScenes(platform::World& world);

}  // namespace scenes
