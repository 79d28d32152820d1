// NotificationController: the reminder notifications that call the player back, rescheduled at
// every start: all earlier ones cancelled, then one per piece of "TimeLocalNoti" (hours joined
// by ':'), each with a text drawn among MessageManager's six.
//
// Guarantees: a piece that is not a whole, non-negative number of hours that fits an int (empty,
// "abc", "1.5", " 2", overflow, "-3") is skipped with one log line; the other pieces are
// scheduled, in order. Identifiers are drawn uniformly from [0, 2147483647).
// Assumes: main thread; the scheduler may be absent (nothing is scheduled then).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class INotifications;
class Random;
}  // namespace platform

class NotificationController {
public:
    static constexpr const char* kTitle = "🍅 🍅 🍅 Duskarn 🍅 🍅 🍅";
    static constexpr const char* kTicker = "Ticker";
    static constexpr const char* kLargeIcon = "app_icon";

    NotificationController(platform::INotifications* scheduler, platform::Random& random)
        : _scheduler(scheduler), _random(random) {}

    // Schedules reminder text `id` (an index of MessageManager::message) after timeDelay hours.
    void SendMessage(int id, int timeDelay);
    // Cancels every reminder, then schedules one per valid piece of `delays`.
    void Reschedule(std::string_view delays);

    // One piece of the delays as whole hours, or nullopt when it is not one (see above).
    static std::optional<int> ParseHours(std::string_view piece);
    // The delays split at each ':', valid pieces only, in order (pure; for tests and fuzzing).
    static std::vector<int> ParseDelays(std::string_view delays);

private:
    platform::INotifications* _scheduler;
    platform::Random& _random;
};
