// The test runner: every test starts with stderr logging off (tests capture what they assert).
#include <gtest/gtest.h>

#include <string>

#include "platform/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
#ifdef IRONMOOR_EXCLUDED_TESTS
    // The tests this build cannot run (cmake/WebTests.cmake says why) are left out of any filter.
    if (const std::string excluded = IRONMOOR_EXCLUDED_TESTS; !excluded.empty()) {
        std::string filter = GTEST_FLAG_GET(filter);
        filter += filter.find('-') == std::string::npos ? "-" : ":";
        GTEST_FLAG_SET(filter, filter + excluded);
    }
#endif
    platform::SetLogToStderr(false);
    return RUN_ALL_TESTS();
}
