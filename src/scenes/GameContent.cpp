#include "scenes/GameContent.h"

#include "ads/AdNotice.h"
#include "frontend/ConfirmPopup.h"
#include "frontend/SettingsPopup.h"
#include "frontend/SoundController.h"
#include "platform/Prefs.h"
#include "platform/ProcessStatics.h"
#include "platform/World.h"
#include "promotion/PromotionNotice.h"
#include "scenes/ConfirmPopupBuilder.h"
#include "scenes/EditorSceneBuilder.h"
#include "scenes/EnemyTemplates.h"
#include "scenes/GameSceneBuilder.h"
#include "scenes/PopupBuilder.h"
#include "scenes/StateSceneBuilder.h"
#include "settings/DataManager.h"

namespace scenes {

void RegisterGameContent(platform::World& world) {
    if (auto* prefs = world.Service<platform::Prefs>()) DataManager::SetStore(prefs);
    SettingsPopup::ApplyStored(world);
    RegisterEnemyTemplates(world);
    RegisterPopupTemplates(world);
    RegisterConfirmPopupTemplate(world);
    RegisterGameScene(world);
    RegisterStateScene(world);
    RegisterEditorScenes(world);
    // The ads' one-button notices open the confirmation popup of the scene on show.
    platform::World* w = &world;
    AdNotice::SetHandler([w](const std::string& title, const std::string& message, const std::string& button) {
        ConfirmPopup::Notice(*w, title, message, button, nullptr);
    });
    // Stateless: it shows in the world that asks.
    static PromotionNotice promotionNotice(
        [](platform::World& shown, const std::string& title, const std::string& message) {
            ConfirmPopup::Notice(shown, title, message, "OK", nullptr);
        });
    world.SetService<PromotionNotice>(&promotionNotice);
}

// Every static of the game registers its reset where it is declared (platform/ProcessStatics.h).
void ResetGameStatics() { platform::ProcessStatics::ResetAll(); }

}  // namespace scenes
