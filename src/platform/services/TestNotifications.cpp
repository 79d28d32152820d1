/*
 * Keeps a call log beside the pending list; cancelling empties the list but not the log.
 */
#include "platform/services/TestNotifications.h"

namespace platform {

void TestNotifications::CancelAll() {
    _calls.push_back("CancelAll");
    _scheduled.clear();
}

void TestNotifications::Schedule(int id, const std::string& title, const std::string& text, int64_t delaySeconds,
                                 const std::string& iconName) {
    _calls.push_back("Schedule " + std::to_string(id) + " " + std::to_string(delaySeconds));
    // Scheduling id 7 twice leaves one entry, moved to the back with the new delay.
    std::erase_if(_scheduled, [id](const ScheduledNotification& n) { return n.id == id; });
    _scheduled.push_back({id, title, text, delaySeconds, iconName});
}

}  // namespace platform
