// The once-per-process start-up routine of Context. It reaches the remote configuration, the
// promotion catalogue, the social SDK, the reminders and the ads, so it lives in the front end,
// whose start screen runs it; Context's fields stay with the settings.
#include "ads/AdController.h"
#include "frontend/RemoteConfigController.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "platform/services/INotifications.h"
#include "platform/services/ISocial.h"
#include "promotion/GetAppPromotion.h"
#include "settings/Context.h"
#include "settings/DataManager.h"
#include "social/FacebookController.h"
#include "social/NotificationController.h"

void Context::LoadConfigFromCache(platform::World& world) { GetAppPromotion::Instance(world).GetAppDataFromCache(); }

void Context::Init(platform::World& world) {
    if (IsInit) return;
    IsInit = true;
    timeStartGame = static_cast<float>(world.time().realtimeSinceStartup);
    timeStartAds = timeStartGame;
    RemoteConfigController::FetchData(world);
    LoadConfigFromCache(world);
    FacebookController::StartUpActivation(world.Service<platform::ISocial>());
    NotificationController(world.Service<platform::INotifications>(), world.Rng())
        .Reschedule(DataManager::TimeLocalNoti());
    AdController::Instance(world).LoadAd();
}
