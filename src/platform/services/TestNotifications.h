// TestNotifications: records the schedule and every call for tests; delays are kept as given.
#pragma once

#include <string>
#include <vector>

#include "platform/services/INotifications.h"

namespace platform {

class TestNotifications : public INotifications {
public:
    void CancelAll() override;
    void Schedule(int id, const std::string& title, const std::string& text, int64_t delaySeconds,
                  const std::string& iconName) override;

    // Pending notifications in scheduling order; `dueAt` holds the delay in seconds as given.
    const std::vector<ScheduledNotification>& Scheduled() const { return _scheduled; }
    // Every call so far: "CancelAll", "Schedule <id> <delaySeconds>".
    const std::vector<std::string>& Calls() const { return _calls; }

private:
    std::vector<ScheduledNotification> _scheduled;
    std::vector<std::string> _calls;
};

}  // namespace platform
