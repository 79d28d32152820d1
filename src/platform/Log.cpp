/*
 * Passes each log line, cut to the size limit, to standard error and then to the added sinks in
 * the order they were added. LogLine is the one path for this: the level helpers and LogThrottle
 * end there, and LogCapture listens as an ordinary sink. The sink list and the standard-error
 * switch are shared state behind one mutex. A LogThrottle takes no lock over its own counts, so
 * calls to one must not overlap.
 */
#include "platform/Log.h"

#include <mutex>

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace platform {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, LogSink>> sinks;
    int nextId = 1;
    bool toStderr = true;
};

// Built on first use, so a line logged while other static objects are being constructed still
// finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

spdlog::logger& StderrLogger() {
    // spdlog throws when a logger name is registered twice, so this must run only once.
    static auto logger = [] {
        auto l = spdlog::stderr_logger_mt("ironmoor");
        l->set_pattern("[%l] %v");
        return l;
    }();
    return *logger;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

std::string CapLogText(std::string_view text) {
    if (text.size() <= kMaxLogLineBytes) return std::string(text);
    // The note's length is bounded by the digits of a size_t; leave room for the longest.
    constexpr size_t kNoteRoom = 40;
    // For 5000 ASCII bytes, keep is 4096 - 40 = 4056 and the note says 944 more bytes.
    size_t keep = kMaxLogLineBytes - kNoteRoom;
    // Never cut inside a UTF-8 character: back up over continuation bytes.
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
    return std::string(text.substr(0, keep)) + " ... (" + std::to_string(text.size() - keep) + " more bytes)";
}

void LogLine(LogLevel level, std::string_view whole) {
    // An empty `capped` means the text fits and is passed on without a copy; a cut text is never
    // empty, as it carries the note.
    const std::string capped = whole.size() > kMaxLogLineBytes ? CapLogText(whole) : std::string();
    const std::string_view text = capped.empty() ? whole : std::string_view(capped);
    auto& state = State();
    std::vector<std::pair<int, LogSink>> sinks;
    bool toStderr;
    {
        // Sinks run on a copy, after the lock is released, because a sink that logs or adds a sink
        // would otherwise deadlock on this non-recursive mutex.
        std::lock_guard lock(state.mutex);
        sinks = state.sinks;
        toStderr = state.toStderr;
    }
    if (toStderr) {
        auto lvl = level == LogLevel::Info      ? spdlog::level::info
                   : level == LogLevel::Warning ? spdlog::level::warn
                                                : spdlog::level::err;
        // The text goes in as an argument, so braces in it are not read as format fields.
        StderrLogger().log(lvl, "{}", text);
    }
    for (auto& [id, sink] : sinks) sink(level, text);
}

void LogInfo(std::string_view text) { LogLine(LogLevel::Info, text); }
void LogWarning(std::string_view text) { LogLine(LogLevel::Warning, text); }
void LogError(std::string_view text) { LogLine(LogLevel::Error, text); }

int AddLogSink(LogSink sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    int id = state.nextId++;
    state.sinks.emplace_back(id, std::move(sink));
    return id;
}

void RemoveLogSink(int id) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.sinks, [id](auto& s) { return s.first == id; });
}

void SetLogToStderr(bool on) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.toStderr = on;
}

LogThrottle::LogThrottle(Clock clock) : _clock(std::move(clock)) {
    if (!_clock) _clock = [] { return std::chrono::steady_clock::now(); };
}

bool LogThrottle::Write(LogLevel level, std::string_view kind, std::string_view text) {
    const auto now = _clock();
    auto it = _kinds.find(kind);
    // Held-back lines leave `last` alone, so a constant failure still gets through once a minute.
    // With writes at 0, 10, 59 and 60 seconds, the first and last are logged, the last reporting 2
    // held back.
    if (it != _kinds.end() && now - it->second.last < kInterval) {
        ++it->second.heldBack;
        return false;
    }
    if (it == _kinds.end()) it = _kinds.emplace(std::string(kind), Kind{}).first;
    std::string line(text);
    if (it->second.heldBack > 0)
        line += " (" + std::to_string(it->second.heldBack) + " more like it since the last such line were not logged)";
    it->second = {now, 0};
    LogLine(level, line);
    return true;
}

LogCapture::LogCapture() {
    // The sink holds `this`, so the destructor has to remove it; the text is copied because the
    // view may end with the LogLine call.
    _sinkId = AddLogSink([this](LogLevel level, std::string_view text) {
        _lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { RemoveLogSink(_sinkId); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (auto& line : _lines) n += line.text == text;
    return n;
}

}  // namespace platform
