// FileAnalytics: JSON lines appended with O_APPEND semantics (std::ios::app).
#include "platform/services/FileAnalytics.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <system_error>

#include "platform/Log.h"
#include "platform/services/WallClock.h"

namespace platform {
FileAnalytics::FileAnalytics(std::filesystem::path file, Clock clock)
    : _file(std::move(file)), _clock(clock ? std::move(clock) : Clock(&SystemSeconds)) {}

void FileAnalytics::LogEvent(const std::string& name) {
    // Replacing invalid UTF-8 keeps a name from a downloaded list from making the line unwritable.
    const std::string line = nlohmann::json{{"event", name}, {"time", _clock()}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::lock_guard lock(_mutex);
    std::error_code ec;
    if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), ec);
    std::ofstream out(_file, std::ios::app | std::ios::binary);
    out << line << '\n';
    out.flush();
    if (!out)
        _throttle.Write(LogLevel::Error, "append", "Analytics event not recorded: cannot write " + _file.string());
}

}  // namespace platform
