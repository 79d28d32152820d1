#include "scenes/GameSceneBuilder.h"

namespace scenes {

void RegisterGameScene(platform::World&) {}

}  // namespace scenes
