// TracedAnalytics: the executable's analytics service — every event goes to the data folder's
// analytics log and, when a trace is being written, into the trace as {"kind": "event"}.
#pragma once

#include <filesystem>
#include <string>

#include "app/Trace.h"
#include "platform/services/FileAnalytics.h"

namespace app {

class TracedAnalytics final : public platform::IAnalytics {
public:
    // trace may be null (no trace asked for).
    TracedAnalytics(std::filesystem::path file, Trace* trace) : _file(std::move(file)), _trace(trace) {}

    void LogEvent(const std::string& name) override {
        _file.LogEvent(name);
        if (_trace) _trace->Event(name);
    }

private:
    platform::FileAnalytics _file;
    Trace* _trace;
};

}  // namespace app
