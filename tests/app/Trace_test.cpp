// The trace: log lines, analytics events and snapshots as JSON lines with their times.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "app/Trace.h"
#include "app/TracedAnalytics.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace {

// Writes trace and analytics files from a world driven by a hand-moved clock, then reads them back
// and checks the order, the kinds and the time stamps of their lines. Both tests step the clock by
// 1/60 s before each frame, so the expected times follow from the frame count. The writers live in
// an inner scope and are destroyed before the files are read. ReadLines parses line by line and
// throws on a malformed or blank one, which fails the test.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& p) {
    std::vector<nlohmann::json> out;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

}  // namespace

TEST(Trace, LogLinesAndAnalyticsEventsCarryTheFramesTimes) {
    // The process id keeps test processes running at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("ironmoor-trace-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    platform::ManualClock clock;
    platform::World world(clock);
    {
        app::Trace trace;
        ASSERT_TRUE(trace.Open((dir / "t.jsonl").string()));
        trace.Attach(world);
        // Holds a pointer to the trace, so it is declared after it and destroyed before it. An
        // event goes both to its own file and to the trace.
        app::TracedAnalytics analytics(dir / "analytics.jsonl", &trace);
        for (int i = 0; i < 90; ++i) {
            clock.Advance(1.0 / 60);
            world.RunFrame();
        }
        // With 0 as the second argument no snapshot is written, so the trace holds just the two
        // lines that follow.
        trace.AfterFrame(world, 0);
        platform::LogInfo("Hide Banner");
        analytics.LogEvent("ShowFullBanner_GameScene");
    }
    auto lines = ReadLines(dir / "t.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["kind"], "log");
    EXPECT_EQ(lines[0]["level"], "info");
    EXPECT_EQ(lines[0]["text"], "Hide Banner");
    // 90 frames of 1/60 s make 1.5 s.
    EXPECT_EQ(lines[0]["t"], 1.5);
    EXPECT_EQ(lines[0]["rt"], 1.5);
    EXPECT_EQ(lines[0]["frame"], 90);
    EXPECT_EQ(lines[1]["kind"], "event");
    EXPECT_EQ(lines[1]["name"], "ShowFullBanner_GameScene");
    auto events = ReadLines(dir / "analytics.jsonl");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "ShowFullBanner_GameScene");
    std::filesystem::remove_all(dir);
}

TEST(Trace, ALineWrittenDuringAFrameCarriesThatFramesStamps) {
    auto dir = std::filesystem::temp_directory_path() / ("ironmoor-trace-frame-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    platform::ManualClock clock;
    platform::World world(clock);
    {
        app::Trace trace;
        ASSERT_TRUE(trace.Open((dir / "t.jsonl").string()));
        trace.Attach(world);
        // As a component would, in the middle of frame 300 (5 s at 60 frames a second).
        world.AddFrameStartHook([&world] {
            if (world.time().frameCount == 300) platform::LogInfo("Show Interstitial");
        });
        for (int i = 0; i < 300; ++i) {
            clock.Advance(1.0 / 60);
            world.RunFrame();
            // Only the last call, after frame 300, asks for a snapshot; the 299 before it pass 0
            // and add no line.
            trace.AfterFrame(world, i == 299 ? 1.0 : 0.0);
        }
    }
    auto lines = ReadLines(dir / "t.jsonl");
    ASSERT_EQ(lines.size(), 2u) << "the log line, then the frame's snapshot";
    // The log line is written inside RunFrame, before AfterFrame is called for that frame. Stamps
    // left over from the previous AfterFrame would read 299 here.
    for (size_t i : {0u, 1u}) {
        EXPECT_EQ(lines[i]["frame"], 300) << lines[i];
        EXPECT_EQ(lines[i]["t"], 5.0) << lines[i];
        EXPECT_EQ(lines[i]["rt"], 5.0) << lines[i];
    }
    EXPECT_EQ(lines[0]["text"], "Show Interstitial");
    EXPECT_EQ(lines[1]["kind"], "state");
    std::filesystem::remove_all(dir);
}
