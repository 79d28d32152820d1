// Log: the game's info, warning and error lines.
//
// Guarantees: every line reaches every sink in the order it was written, on the thread that
// wrote it; the text is passed on exactly as given (tests and trace readers compare whole lines).
// Standard error is one sink among others and can be switched off (tests capture instead).
// Assumes: lines are written from the main loop, except where a caller says otherwise; sinks
// are added and removed on the main loop only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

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
