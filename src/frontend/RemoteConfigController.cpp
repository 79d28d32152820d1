/*
 * Brings the fetched remote parameters into the stored settings in two stages joined by one atomic
 * flag. FetchData registers a frame-start hook and starts the fetch; the completion activates the
 * values and raises the flag, and the hook then runs ApplyParameters once on the main loop. That
 * order matters: activation comes before the flag, so the reads that follow see the new values.
 * The Get helpers fall back on a missing key, while the Read helpers also tell a missing key from
 * an unreadable one.
 */
#include "frontend/RemoteConfigController.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/services/IRemoteConfig.h"
#include "platform/services/RemoteConfigValues.h"
#include "promotion/GetAppPromotion.h"
#include "settings/DataManager.h"
#include "settings/DeploymentConfig.h"
#include "settings/GameConst.h"

// The default stands in for a missing service or key, not for an empty text: a key the service
// reports as present with "" yields "".
std::string RemoteConfigController::GetStringValue(platform::IRemoteConfig* service, const std::string& key,
                                                   const std::string& defaultValue) {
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

namespace {

using platform::RemoteConfigValues;

void WarnUnread(const std::string& key, const std::string& value, const char* what) {
    platform::LogWarning("Remote parameter " + key + " = \"" + value + "\" is not " + what +
                         "; the stored value is kept");
}

}  // namespace

// The two kinds of "no value" differ for the caller: a missing key returns the default, which
// ApplyParameters then writes over the stored setting, while unreadable text returns nullopt and
// leaves the setting alone.
std::optional<int> RemoteConfigController::ReadIntValue(platform::IRemoteConfig* service, const std::string& key,
                                                        int defaultValue) {
    if (!service || !service->HasValue(key)) return defaultValue;
    const std::string text = service->GetString(key);
    int64_t whole = 0;
    double real = 0;
    if (RemoteConfigValues::ParseInteger(text, whole)) {
        // The round trip through int detects a value past 32 bits: 3000000000 becomes -1294967296,
        // which differs, so it falls through to the warning below. A text such as "2.5" gets there
        // too, by failing ParseInteger but passing ParseDouble.
        if (whole == static_cast<int>(whole)) return static_cast<int>(whole);
    } else if (!RemoteConfigValues::ParseDouble(text, real)) {
        WarnUnread(key, text, "a number");
        return std::nullopt;
    }
    // A fraction or a value past 32 bits: the conversion's result stands, but it is not what
    // the publisher wrote.
    const int read = GetIntValue(service, key, defaultValue);
    platform::LogWarning("Remote parameter " + key + " = \"" + text + "\" is not a whole number of 32 bits; read as " +
                         std::to_string(read));
    return read;
}

// Converts the parsed text itself instead of asking GetFloatValue, so the number checked is the
// number returned. Precision lost in narrowing to float gives no warning.
std::optional<float> RemoteConfigController::ReadFloatValue(platform::IRemoteConfig* service, const std::string& key,
                                                            float defaultValue) {
    if (!service || !service->HasValue(key)) return defaultValue;
    const std::string text = service->GetString(key);
    double real = 0;
    if (!RemoteConfigValues::ParseDouble(text, real)) {
        WarnUnread(key, text, "a number");
        return std::nullopt;
    }
    return static_cast<float>(real);
}

// The completed flag decides only the first log line. Success is judged from the service's own
// record of its last fetch, and a null service counts as a failure with its own reason.
void RemoteConfigController::FetchCompleted(platform::IRemoteConfig* service, bool completed) {
    if (completed) platform::LogInfo("<color=green>Fetch Completed</color>");
    if (!service || !service->LastFetchSucceeded()) {
        const std::string why = service ? service->LastFetchError() : std::string("no remote configuration service");
        platform::LogWarning("Remote configuration not fetched" + (why.empty() ? std::string() : ": " + why));
        return;
    }
    // Reached only after a successful fetch; on a failure the early return leaves the previously
    // activated values in force.
    service->Activate();
    platform::LogInfo("Active");
    platform::LogInfo("Done");
}

// Looks the service up again and copes with its absence, since each helper accepts a null pointer.
// Apart from the promotion and more-games entries, a missing parameter overwrites its setting with
// the fallback.
void RemoteConfigController::ApplyParameters(platform::World& world) {
    auto* s = world.Service<platform::IRemoteConfig>();
    // A value that is no number writes nothing: the stored value stays, and where none is stored
    // the setting's default, which is the parameter's fallback, is read.
    if (auto v = ReadIntValue(s, "show_ad_quit", 0)) DataManager::SetShowAdQuit(*v == 1);
    DataManager::SetTimeLocalNoti(GetStringValue(s, "time_noti", "24:72:120"));
    if (auto v = ReadFloatValue(s, "DelayFullBanner", GameConst::DELAY_FULLBANNER)) DataManager::SetDelayFullBanner(*v);
    DataManager::SetAdmobBanner(GetStringValue(s, "AdmobBanner", DeploymentConfig::FETCH_FALLBACK_ADMOB_BANNER));
    DataManager::SetAdmobFullBanner(
        GetStringValue(s, "AdmobFullBanner", DeploymentConfig::FETCH_FALLBACK_ADMOB_FULL_BANNER));
    DataManager::SetAdmobVideo(GetStringValue(s, "AdmobVideo", DeploymentConfig::FETCH_FALLBACK_ADMOB_VIDEO));
    if (auto v = ReadFloatValue(s, "PercentShowStart", 0)) DataManager::SetPercentShowStart(*v);
    if (auto v = ReadFloatValue(s, "PercentShowCross", 0)) DataManager::SetPercentShowCross(*v);
    std::string promotion = GetStringValue(s, "AppPromotion", "");
    // An absent and an empty list are treated alike: the stored promotion data and the list
    // already built from it stay as they are.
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

// The world is held by plain pointer in the hook, so it must still exist whenever a frame start
// runs the hook.
void RemoteConfigController::FetchData(platform::World& world) {
    auto* service = world.Service<platform::IRemoteConfig>();
    // Raised by the completion, on whatever thread; the main loop takes it at a frame start.
    auto done = std::make_shared<std::atomic<bool>>(false);
    // A plain bool is enough here because the hook alone touches it, on the main loop. It is
    // shared so that its state lasts as long as the hook does.
    auto applied = std::make_shared<bool>(false);
    platform::World* w = &world;
    // The hook is not removed after its work; once applied is set, each later frame start returns
    // at the first test. The acquire load pairs with the release stores below, making what the
    // completion wrote visible before the parameters are read.
    world.AddFrameStartHook([done, applied, w] {
        if (*applied || !done->load(std::memory_order_acquire)) return;
        *applied = true;
        ApplyParameters(*w);
    });
    // Even with nothing to fetch the flag is raised rather than ApplyParameters called here, so
    // the settings are written at a frame start on this path too.
    if (!service) {
        FetchCompleted(nullptr, false);
        done->store(true, std::memory_order_release);
        return;
    }
    // The callback ignores its own result argument and passes true, since FetchCompleted asks the
    // service for the outcome. It captures the service and the flag but not the world, which keeps
    // game state off the completion's thread. The service must outlive the fetch.
    service->Fetch(kCacheExpirySeconds, [service, done](bool) {
        FetchCompleted(service, true);
        done->store(true, std::memory_order_release);
    });
}
