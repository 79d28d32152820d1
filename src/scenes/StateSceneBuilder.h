// The front-end scene "State": the start screen (an overlay) over the stage picker, and the
// state menu.
#pragma once

namespace platform {
class World;
}

namespace scenes {

void RegisterStateScene(platform::World& world);

}  // namespace scenes
