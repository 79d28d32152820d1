// Log: the game's info, warning and error lines.
//
// Guarantees: every line reaches every sink in the order it was written, on the thread that
// wrote it; the text is passed on exactly as given (tests and trace readers compare whole lines)
// up to kMaxLogLineBytes: a longer text (a 15 MB control name from a script, a document) is cut
// there, on a UTF-8 character boundary, and ends by saying how many bytes were left out, so no
// line costs more than 4 kB in a trace or a terminal.
// LogThrottle keeps a failure that repeats (every write to a full disk) to one line of its kind
// a minute.
// Standard error is one sink among others and can be switched off (tests capture instead).
// Assumes: lines are written from the main loop, except where a caller says otherwise; sinks
// are added and removed on the main loop only.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

// The longest line passed on, in bytes, the note of what was cut included.
inline constexpr size_t kMaxLogLineBytes = 4096;

// Name of a level as it appears in traces: "info", "warning", "error".
const char* LogLevelName(LogLevel level);

using LogSink = std::function<void(LogLevel, std::string_view)>;

// Writes an info line.
void LogInfo(std::string_view text);
// Writes a warning line.
void LogWarning(std::string_view text);
// Writes an error line.
void LogError(std::string_view text);
// Writes a line at the given level.
void LogLine(LogLevel level, std::string_view text);

// Adds a sink; returns its id for RemoveLogSink.
int AddLogSink(LogSink sink);
// Removes a sink added by AddLogSink.
void RemoveLogSink(int id);
// Turns the standard-error sink on or off (on at start).
void SetLogToStderr(bool on);

// The text as it is logged: itself when it fits kMaxLogLineBytes, else its start followed by
// " ... (N more bytes)".
std::string CapLogText(std::string_view text);

// One line per kind of failure per minute: a line of a kind written less than kInterval after the
// last one of that kind is held back, and the next one written says how many were.
class LogThrottle {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::seconds kInterval{60};

    // `clock` is the steady clock unless given (tests pass their own).
    explicit LogThrottle(Clock clock = {});
    // Writes the line unless its kind was written within kInterval; true when written.
    bool Write(LogLevel level, std::string_view kind, std::string_view text);

private:
    struct Kind {
        std::chrono::steady_clock::time_point last;
        int heldBack = 0;
    };
    Clock _clock;
    std::map<std::string, Kind, std::less<>> _kinds;
};

// Captures every line written while it lives; for tests.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return _lines; }
    // True when a line with exactly this text was written.
    bool Contains(std::string_view text) const;
    // How many lines with exactly this text were written.
    int Count(std::string_view text) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
    int _sinkId;
};

}  // namespace platform
