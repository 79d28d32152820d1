// The log's bounds: lines capped at kMaxLogLineBytes, and LogThrottle's one line of a kind a minute.
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// The lines these tests write are for the capture, not the terminal.
class Log : public ::testing::Test {
protected:
    Log() { SetLogToStderr(false); }
    ~Log() override { SetLogToStderr(true); }
};

TEST_F(Log, LongLinesAreCutAtFourKilobytesOnACharacterBoundaryAndSaySo) {
    LogCapture log;
    LogWarning(std::string("script: nothing to tap named ") + std::string(15 * 1024 * 1024, 'x'));
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines()[0].text;
    EXPECT_LE(line.size(), kMaxLogLineBytes);
    EXPECT_EQ(line.rfind("script: nothing to tap named xxx", 0), 0u);
    const std::string prefix = "script: nothing to tap named ";
    const size_t kept = line.find(" ... (");
    ASSERT_NE(kept, std::string::npos);
    EXPECT_EQ(line.substr(kept), " ... (" + std::to_string(prefix.size() + 15 * 1024 * 1024 - kept) + " more bytes)");

    // "é" is two bytes; whatever falls at the cut, no half character is left.
    for (size_t lead : {0u, 1u}) {
        std::string text(lead, 'a');
        for (int i = 0; i < 4000; ++i) text += "\xC3\xA9";
        const std::string capped = CapLogText(text);
        EXPECT_LE(capped.size(), kMaxLogLineBytes);
        const std::string kept = capped.substr(0, capped.find(" ... ("));
        EXPECT_EQ((kept.size() - lead) % 2, 0u) << lead;
    }
    const std::string fits(kMaxLogLineBytes, 'y');
    EXPECT_EQ(CapLogText(fits), fits);
}

TEST_F(Log, AThrottleWritesOneLineOfAKindAMinuteAndCountsWhatItHeldBack) {
    auto now = std::chrono::steady_clock::time_point{};
    LogThrottle throttle([&] { return now; });
    LogCapture log;
    for (int i = 0; i < 400; ++i) throttle.Write(LogLevel::Error, "write", "disk full");
    throttle.Write(LogLevel::Error, "flush", "flush failed");
    now += std::chrono::seconds(59);
    EXPECT_FALSE(throttle.Write(LogLevel::Error, "write", "disk full"));
    now += std::chrono::seconds(1);
    EXPECT_TRUE(throttle.Write(LogLevel::Error, "write", "disk full"));
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].text, "disk full");
    EXPECT_EQ(log.Lines()[1].text, "flush failed");
    EXPECT_EQ(log.Lines()[2].text, "disk full (400 more like it since the last such line were not logged)");
    EXPECT_EQ(log.Lines()[2].level, LogLevel::Error);
}

}  // namespace
}  // namespace platform
