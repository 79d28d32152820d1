// FileAnalytics: the desktop analytics service; appends one JSON line per event to a file in the
// data folder: {"event": "ShowFullBanner_GameScene", "time": 1700000000}.
//
// Guarantees: each event is one complete line, written and flushed before LogEvent returns; names
// are JSON-escaped, so any name yields a valid line. Safe to call from any thread.
// Assumes: one process appends to the file at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>

#include "platform/Log.h"
#include "platform/services/IAnalytics.h"

namespace platform {

class FileAnalytics : public IAnalytics {
public:
    // Seconds on a wall clock (the system clock by default; tests inject their own).
    using Clock = std::function<int64_t()>;

    // Appends to `file`, creating it and its folders on the first event.
    explicit FileAnalytics(std::filesystem::path file, Clock clock = {});

    void LogEvent(const std::string& name) override;

private:
    const std::filesystem::path _file;
    const Clock _clock;
    std::mutex _mutex;
    // A folder or disk that refuses the events: one error line a minute.
    LogThrottle _throttle;
};

}  // namespace platform
