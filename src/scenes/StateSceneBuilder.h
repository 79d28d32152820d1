// The front-end scene "State": the stage picker (the start screen comes later).
#pragma once

namespace platform {
class World;
}

namespace scenes {

void RegisterStateScene(platform::World& world);

}  // namespace scenes
