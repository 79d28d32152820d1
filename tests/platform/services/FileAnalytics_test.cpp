/*
 * Logs events through two loggers on one file, with a clock the test sets, then parses the file
 * line by line to check names, times and order.
 */
#include "platform/services/FileAnalytics.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace platform {
namespace {

TEST(FileAnalytics, EachEventIsOneJsonLineAppended) {
    const auto dir = std::filesystem::temp_directory_path() / ("ironmoor-analytics-" + std::to_string(::getpid()));
    // With the directory gone, the logger has to create the missing folders itself.
    std::filesystem::remove_all(dir);
    const auto file = dir / "analytics" / "events.jsonl";
    int64_t now = 1700000000;
    {
        FileAnalytics analytics(file, [&] { return now; });
        analytics.LogEvent("ShowFullBanner_GameScene");
        now += 5;
        // The line break in the name must be escaped in the JSON, or getline would split this
        // event in two.
        analytics.LogEvent("CLICK_An \"odd\"\nname");
    }
    // A second logger on the same file must add to it, not start it afresh.
    FileAnalytics(file, [&] { return now; }).LogEvent("SHOW_Next_App");

    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (nlohmann::json{{"event", "ShowFullBanner_GameScene"}, {"time", 1700000000}}));
    EXPECT_EQ(lines[1]["event"], "CLICK_An \"odd\"\nname");
    EXPECT_EQ(lines[1]["time"], 1700000005);
    EXPECT_EQ(lines[2]["event"], "SHOW_Next_App");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform
