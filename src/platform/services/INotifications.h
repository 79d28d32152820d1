// INotifications: the local-notification scheduler (reminders that call the player back).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// One scheduled notification, as back-ends keep it.
struct ScheduledNotification {
    int id = 0;
    std::string title;
    std::string text;
    // Seconds on the wall clock (since 1970) at which it is due.
    int64_t dueAt = 0;
    std::string iconName;
};

class INotifications {
public:
    virtual ~INotifications() = default;

    // Cancels every notification this app has scheduled.
    virtual void CancelAll() = 0;
    // Schedules a notification `delaySeconds` from now, replacing one with the same id.
    virtual void Schedule(int id, const std::string& title, const std::string& text, int64_t delaySeconds,
                          const std::string& iconName) = 0;
};

}  // namespace platform
