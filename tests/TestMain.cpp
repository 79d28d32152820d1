// The test runner: every test starts with stderr logging off (tests capture what they assert).
#include <gtest/gtest.h>

#include "platform/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    platform::SetLogToStderr(false);
    return RUN_ALL_TESTS();
}
