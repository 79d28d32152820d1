/*
 * Appends each logged name to a list and counts exact matches by scanning it.
 */
#include "platform/services/TestAnalytics.h"

#include <algorithm>

namespace platform {

void TestAnalytics::LogEvent(const std::string& name) { _events.push_back(name); }

int TestAnalytics::Count(const std::string& name) const {
    return static_cast<int>(std::count(_events.begin(), _events.end(), name));
}

}  // namespace platform
