/*
 * Carries remote parameters into the settings in two steps that may run on different threads. The
 * fetch's completion activates the new values and raises an atomic flag; a frame-start hook on the
 * main loop sees that flag and copies the parameters through DataManager. The typed getters hide a
 * null service or an absent key behind a default, so the copying step needs no failure path of its
 * own.
 */
#include "frontend/RemoteConfigController.h"

#include <atomic>
#include <memory>

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/services/IRemoteConfig.h"
#include "promotion/GetAppPromotion.h"
#include "settings/DataManager.h"
#include "settings/DeploymentConfig.h"

std::string RemoteConfigController::GetStringValue(platform::IRemoteConfig* service, const std::string& key,
                                                   const std::string& defaultValue) {
    // The null test comes first, so a missing service and a missing key both end in the default.
    return service && service->HasValue(key) ? service->GetString(key) : defaultValue;
}

int RemoteConfigController::GetIntValue(platform::IRemoteConfig* service, const std::string& key, int defaultValue) {
    // Truncated to 32 bits, as the service's 64-bit value is taken.
    return service && service->HasValue(key) ? static_cast<int>(static_cast<uint32_t>(service->GetLong(key)))
                                             : defaultValue;
}

float RemoteConfigController::GetFloatValue(platform::IRemoteConfig* service, const std::string& key,
                                            float defaultValue) {
    return service && service->HasValue(key) ? static_cast<float>(service->GetDouble(key)) : defaultValue;
}

void RemoteConfigController::FetchCompleted(platform::IRemoteConfig* service, bool completed) {
    if (completed) platform::LogInfo("<color=green>Fetch Completed</color>");
    // The completed argument only affects the log; LastFetchSucceeded decides here, so after a
    // failed fetch nothing is activated and the earlier values stay in force.
    if (!service || !service->LastFetchSucceeded()) return;
    service->Activate();
    platform::LogInfo("Active");
    platform::LogInfo("Done");
}

void RemoteConfigController::ApplyParameters(platform::World& world) {
    auto* s = world.Service<platform::IRemoteConfig>();
    // Only exactly 1 turns this on: an absent key reads as 0, and a remote 2 gives false too.
    DataManager::SetShowAdQuit(GetIntValue(s, "show_ad_quit", 0) == 1);
    DataManager::SetTimeLocalNoti(GetStringValue(s, "time_noti", "24:72:120"));
    DataManager::SetDelayFullBanner(GetFloatValue(s, "DelayFullBanner", 5));
    DataManager::SetAdmobBanner(GetStringValue(s, "AdmobBanner", DeploymentConfig::FETCH_FALLBACK_ADMOB_BANNER));
    DataManager::SetAdmobFullBanner(
        GetStringValue(s, "AdmobFullBanner", DeploymentConfig::FETCH_FALLBACK_ADMOB_FULL_BANNER));
    DataManager::SetAdmobVideo(GetStringValue(s, "AdmobVideo", DeploymentConfig::FETCH_FALLBACK_ADMOB_VIDEO));
    DataManager::SetPercentShowStart(GetFloatValue(s, "PercentShowStart", 0));
    DataManager::SetPercentShowCross(GetFloatValue(s, "PercentShowCross", 0));
    std::string promotion = GetStringValue(s, "AppPromotion", "");
    if (!promotion.empty()) {
        DataManager::SetAppPromotionData(promotion);
        GetAppPromotion::Instance(world).ConvertDataToAppData(promotion);
        platform::LogInfo(promotion);
    }
    // The more-games lists' addresses are deployment values: only a non-empty remote value
    // changes them, so a service that leaves them out keeps what an earlier run stored.
    if (auto url = GetStringValue(s, "MoreGameUrl", ""); !url.empty()) DataManager::SetMoreGameUrl(url);
    if (auto url = GetStringValue(s, "MoreGame2Url", ""); !url.empty()) DataManager::SetMoreGame2Url(url);
    platform::LogInfo("Completed Fetch Data");
}

void RemoteConfigController::FetchData(platform::World& world) {
    auto* service = world.Service<platform::IRemoteConfig>();
    // Raised by the completion, on whatever thread; the main loop takes it at a frame start.
    auto done = std::make_shared<std::atomic<bool>>(false);
    // Read and written by the hook alone, so a plain bool is enough. The hook is not removed here,
    // and this flag keeps it from writing the settings again every frame.
    auto applied = std::make_shared<bool>(false);
    platform::World* w = &world;
    world.AddFrameStartHook([done, applied, w] {
        // The acquire pairs with the release store in the completion, so whatever the activation
        // wrote before raising the flag is visible here.
        if (*applied || !done->load(std::memory_order_acquire)) return;
        *applied = true;
        ApplyParameters(*w);
    });
    // With no service the flag is raised at once, so the next frame start still writes the
    // fallbacks.
    if (!service) {
        FetchCompleted(nullptr, false);
        done->store(true, std::memory_order_release);
        return;
    }
    // The callback's own bool is ignored, since FetchCompleted asks the service for the result.
    // The flag must be raised last, because the main loop may start reading as soon as it is set.
    service->Fetch(kCacheExpirySeconds, [service, done](bool) {
        FetchCompleted(service, true);
        done->store(true, std::memory_order_release);
    });
}
