// IAnalytics: the analytics service; the game logs named events without parameters
// ("ShowFullBanner_GameScene", "CLICK_Some_App").
#pragma once

#include <string>

namespace platform {

class IAnalytics {
public:
    virtual ~IAnalytics() = default;

    // Records one event by name.
    virtual void LogEvent(const std::string& name) = 0;
};

}  // namespace platform
