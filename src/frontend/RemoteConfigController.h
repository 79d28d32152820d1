// RemoteConfigController: the remote parameters fetched at start-up and written into the
// settings.
//
// FetchData asks the remote configuration service for a fetch (cache expiry 1 minute) and
// returns at once. Its completion, FetchCompleted, runs where the service delivers it (a
// background thread on the desktop) and touches only the service and the log: "<color=green>Fetch
// Completed</color>", then on success the activation, "Active" and "Done". The parameters are
// read and every setting written back on the main loop, at the start of the next frame, after
// every attempt, a failed one too: then the values are those activated in an earlier run, or the
// fallbacks below. The promotion list is rebuilt at once when a non-empty one arrived; the
// line "Completed Fetch Data" ends it.
//
// | parameter          | read as | fallback                                  | setting          |
// | "show_ad_quit"     | int     | 0 (true only for 1)                       | ShowAdQuit       |
// | "time_noti"        | string  | "24:72:120"                               | TimeLocalNoti    |
// | "DelayFullBanner"  | float   | 5                                         | DelayFullBanner  |
// | "AdmobBanner"      | string  | DeploymentConfig fetch fallback           | AdmobBanner      |
// | "AdmobFullBanner"  | string  | DeploymentConfig fetch fallback           | AdmobFullBanner  |
// | "AdmobVideo"       | string  | DeploymentConfig fetch fallback           | AdmobVideo       |
// | "PercentShowStart" | float   | 0                                         | PercentShowStart |
// | "PercentShowCross" | float   | 0                                         | PercentShowCross |
// | "AppPromotion"     | string  | "" (nothing changes)                      | AppPromotionData |
// | "MoreGameUrl"      | string  | "" (nothing changes)                      | MoreGameUrl      |
// | "MoreGame2Url"     | string  | "" (nothing changes)                      | MoreGame2Url     |
// Integers are the service's 64-bit value truncated to 32 bits, floats its double narrowed.
// Without a remote configuration service every fetch counts as failed at once.
// Diagnostics for the publisher: a failed fetch logs one warning saying why ("Remote
// configuration not fetched: ..."); a number parameter whose value is no number keeps the stored
// setting (else the fallback) with one warning naming the key and the value, and one whose value
// the conversion changes (a fraction or more than 32 bits for an integer) is stored as converted,
// with a warning all the same.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {
class World;
class IRemoteConfig;
}  // namespace platform

class RemoteConfigController {
public:
    static constexpr int64_t kCacheExpirySeconds = 60;

    static void FetchData(platform::World& world);
    // The completion step (any thread): logs, and activates the fetched values on success.
    static void FetchCompleted(platform::IRemoteConfig* service, bool completed);
    // The reading step (main loop): every parameter into its setting.
    static void ApplyParameters(platform::World& world);

    static std::string GetStringValue(platform::IRemoteConfig* service, const std::string& key,
                                      const std::string& defaultValue);
    static int GetIntValue(platform::IRemoteConfig* service, const std::string& key, int defaultValue);
    static float GetFloatValue(platform::IRemoteConfig* service, const std::string& key, float defaultValue);
    // As GetIntValue and GetFloatValue, with the diagnostics above: nullopt when the value is no
    // number.
    static std::optional<int> ReadIntValue(platform::IRemoteConfig* service, const std::string& key, int defaultValue);
    static std::optional<float> ReadFloatValue(platform::IRemoteConfig* service, const std::string& key,
                                               float defaultValue);
};
