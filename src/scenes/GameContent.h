// Everything the game registers with a world: its templates and its two scenes, and the reset
// of the game's process-wide static fields (the test harness calls it before every test).
#pragma once

namespace platform {
class World;
}

namespace scenes {

// Registers every template and scene of the game with the world.
void RegisterGameContent(platform::World& world);
// Puts every static field of the game back to its initial value.
void ResetGameStatics();

}  // namespace scenes
