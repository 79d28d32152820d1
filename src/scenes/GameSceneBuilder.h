// The battle scene "GameScene" and the templates it spawns (blocks, tank, bullets, effects).
#pragma once

namespace platform {
class World;
}

namespace scenes {

void RegisterGameScene(platform::World& world);

}  // namespace scenes
