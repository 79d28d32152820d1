#include "scenes/GameContent.h"

#include "scenes/EnemyTemplates.h"
#include "scenes/GameSceneBuilder.h"
#include "scenes/PopupBuilder.h"
#include "scenes/StateSceneBuilder.h"

namespace scenes {

void RegisterGameContent(platform::World& world) {
    RegisterEnemyTemplates(world);
    RegisterPopupTemplates(world);
    RegisterGameScene(world);
    RegisterStateScene(world);
}

void ResetGameStatics() {}

}  // namespace scenes
