// The glue between the executable and the game: the first scene, and what a trace reports.
#include "platform/World.h"
#include "scenes/GameContent.h"

namespace scenes {

StateSnapshot TakeStateSnapshot(platform::World&) { return {}; }

void OpenFirstScene(platform::World& world, std::optional<int> stage) {
    world.LoadSceneNow(stage ? "GameScene" : "State");
}

}  // namespace scenes
