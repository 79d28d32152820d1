// TestAnalytics: records every event name, in order, for tests.
#pragma once

#include <string>
#include <vector>

#include "platform/services/IAnalytics.h"

namespace platform {

class TestAnalytics : public IAnalytics {
public:
    void LogEvent(const std::string& name) override;

    // Every event so far, in order.
    const std::vector<std::string>& Events() const { return _events; }
    // How many times an event of exactly this name was logged.
    int Count(const std::string& name) const;
    // Forgets the recorded events.
    void Clear() { _events.clear(); }

private:
    std::vector<std::string> _events;
};

}  // namespace platform
