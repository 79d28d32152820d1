#include "scenes/GameContent.h"

#include "ads/AdController.h"
#include "ads/AdNotice.h"
#include "ads/GoogleAds.h"
#include "ads/UnityAds.h"
#include "battle/ManagerController.h"
#include "battle/Pool.h"
#include "combat/DPadControl.h"
#include "combat/EnemyManager.h"
#include "frontend/ConfirmPopup.h"
#include "frontend/SettingsPopup.h"
#include "frontend/SoundController.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "promotion/GetAppPromotion.h"
#include "promotion/MoreGame.h"
#include "scenes/ConfirmPopupBuilder.h"
#include "scenes/EnemyTemplates.h"
#include "scenes/GameSceneBuilder.h"
#include "scenes/PopupBuilder.h"
#include "scenes/StateSceneBuilder.h"
#include "settings/Context.h"
#include "settings/DataManager.h"
#include "social/FacebookController.h"

namespace scenes {

void RegisterGameContent(platform::World& world) {
    if (auto* prefs = world.Service<platform::Prefs>()) DataManager::SetStore(prefs);
    SettingsPopup::ApplyStored(world);
    RegisterEnemyTemplates(world);
    RegisterPopupTemplates(world);
    RegisterConfirmPopupTemplate(world);
    RegisterGameScene(world);
    RegisterStateScene(world);
    // The ads' one-button notices open the confirmation popup of the scene on show.
    platform::World* w = &world;
    AdNotice::SetHandler([w](const std::string& title, const std::string& message, const std::string& button) {
        ConfirmPopup::Notice(*w, title, message, button, nullptr);
    });
}

void ResetGameStatics() {
    ManagerController::ResetStatics();
    Pool::ResetStatics();
    DPadControl::ResetStatics();
    SoundController::ResetStatics();
    ConfirmPopup::ResetStatics();
    Context::ResetStatics();
    DataManager::ResetStatics();
    AdController::ResetStatics();
    GoogleAds::ResetStatics();
    UnityAds::ResetStatics();
    AdNotice::ResetStatics();
    GetAppPromotion::ResetStatics();
    FacebookController::ResetStatics();
    EnemyManager::ResetStatics();
    MoreGame::ResetStatics();
}

}  // namespace scenes
