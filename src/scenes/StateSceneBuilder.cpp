#include "scenes/StateSceneBuilder.h"

#include "platform/World.h"

namespace scenes {

void RegisterStateScene(platform::World& world) {
    world.RegisterScene("State", [](platform::World& w) { w.CreateObject("State"); });
}

}  // namespace scenes
