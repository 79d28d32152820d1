#include "scenes/PopupBuilder.h"

#include "platform/World.h"

namespace scenes {

void RegisterPopupTemplates(platform::World&) {}

platform::GameObject* BuildGamePopups(platform::World& world, platform::Transform& canvas) {
    return world.CreateObject("GamePopup", &canvas);
}

}  // namespace scenes
