// FileNotifications: the desktop notification scheduler. The desktop has no scheduler that
// outlives the game, so the schedule is kept as a JSON file in the data folder: the same
// reminders an Android build would have pending, readable by tools and tests.
//
// Guarantees: the file is rewritten atomically after every change and read back at construction,
// so the schedule survives restarts (a start that cancels and reschedules replaces it). A file
// that cannot be written (a read-only data folder, a full disk) leaves the schedule in memory for
// the run, with one error line a minute, however many changes a start makes.
// Assumes: one owner thread; one process uses the file at a time.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/Log.h"
#include "platform/services/INotifications.h"

namespace platform {

class FileNotifications : public INotifications {
public:
    // Seconds on a wall clock (the system clock by default; tests inject their own).
    using Clock = std::function<int64_t()>;

    // Reads the schedule kept in `file`, if any.
    explicit FileNotifications(std::filesystem::path file, Clock clock = {});

    void CancelAll() override;
    void Schedule(int id, const std::string& title, const std::string& text, int64_t delaySeconds,
                  const std::string& iconName) override;

    // A schedule file larger than this is not read (a few reminders take a few hundred bytes).
    static constexpr size_t kMaxFileBytes = 1024 * 1024;
    // The reminders a schedule file's text holds; damaged text or entries are left out. Never throws.
    static std::vector<ScheduledNotification> Parse(std::string_view text);

    // The notifications scheduled and not cancelled, in the order they were scheduled.
    const std::vector<ScheduledNotification>& Scheduled() const { return _scheduled; }

private:
    void Save() const;

    const std::filesystem::path _file;
    const Clock _clock;
    std::vector<ScheduledNotification> _scheduled;
    mutable LogThrottle _throttle;
};

}  // namespace platform
