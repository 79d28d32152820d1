/*
 * Checks which addresses the desktop bridge agrees to open, how it hands them to an opener
 * program, and what it records for the main loop. The opener is a small shell script that writes
 * its arguments to a file, so a test can read back exactly what was passed. It runs apart from the
 * test, so WaitForOpeners has to come before any look at that file.
 */
#include "platform/services/DesktopOsBridge.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Log.h"

namespace platform {
namespace {

struct UrlCase {
    const char* url;
    bool openable;
};

// GoogleTest finds this by the argument's type and prints the address in its messages instead of
// the struct's raw bytes.
void PrintTo(const UrlCase& c, std::ostream* os) { *os << '"' << c.url << '"'; }

class DesktopOsBridgeUrls : public ::testing::TestWithParam<UrlCase> {};

// Characters with a meaning to a shell, such as $ and the backquote, do not by themselves make an
// address unfit, as the row with $(id) shows.
TEST_P(DesktopOsBridgeUrls, OnlyWebAddressesAreOpenable) {
    EXPECT_EQ(DesktopOsBridge::IsOpenableUrl(GetParam().url), GetParam().openable) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(Table, DesktopOsBridgeUrls,
                         ::testing::Values(UrlCase{"https://play.example/store/apps/details?id=com.maker.game", true},
                                           UrlCase{"HTTP://example.org/", true},
                                           UrlCase{"market://details?id=com.maker.game", false},
                                           UrlCase{"https://x/?a=1;rm -rf ~", false},
                                           UrlCase{"https://x/?a=$(id)&b=`id`", true},
                                           UrlCase{"file:///etc/passwd", false}, UrlCase{"javascript:alert(1)", false},
                                           UrlCase{"-https://x", false}, UrlCase{"https:///path-only", false},
                                           UrlCase{"https:", false}, UrlCase{"market:", false}, UrlCase{"", false},
                                           UrlCase{"https://x/\nsecond", false}, UrlCase{"ftp://example.org/", false}));

class DesktopOsBridgeOpen : public ::testing::Test {
protected:
    // The process id keeps test processes running at once in separate directories. The script's
    // stream is a temporary that closes at the end of its statement, so the file is complete
    // before it is made executable and run.
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() / ("ironmoor-os-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_dir);
        _opener = _dir / "opener";
        _out = _dir / "arguments";
        // Writes the number of arguments and then each argument on its own line.
        std::ofstream(_opener) << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > '"
                               << _out.string() << "'\n";
        ::chmod(_opener.c_str(), 0755);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }

    // Gives an empty string when the opener never wrote its file.
    std::string Arguments() const {
        std::ifstream in(_out);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path _dir, _opener, _out;
};

TEST_F(DesktopOsBridgeOpen, TheAddressReachesTheOpenerAsOneUninterpretedArgument) {
    DesktopOsBridge bridge("com.ironmoor.game", _opener.string());
    // A shell would expand ${IFS} to white space and run touch, creating the file pwned without a
    // space in the address. That file's absence and an argument count of 1 show that no shell read
    // or split it.
    const std::string url = "https://example.org/a?b=$(touch${IFS}" + (_dir / "pwned").string() + ")&c='d'|e;id";
    ASSERT_TRUE(bridge.OpenUrl(url));
    bridge.WaitForOpeners();
    EXPECT_EQ(Arguments(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(_dir / "pwned"));
}

TEST_F(DesktopOsBridgeOpen, ARefusedAddressStartsNothing) {
    DesktopOsBridge bridge("com.ironmoor.game", _opener.string());
    LogCapture log;
    EXPECT_FALSE(bridge.OpenUrl("file:///etc/passwd"));
    // Waiting first means a missing output file cannot just be an opener that has yet to finish.
    bridge.WaitForOpeners();
    EXPECT_FALSE(std::filesystem::exists(_out));
    EXPECT_TRUE(log.Contains("Refused to open the address file:///etc/passwd"));
}

TEST_F(DesktopOsBridgeOpen, AMissingOpenerIsAWarningNotACrash) {
    DesktopOsBridge bridge("com.ironmoor.game", (_dir / "no-such-opener").string());
    LogCapture log;
    EXPECT_FALSE(bridge.OpenUrl("https://example.org/"));
    // Exactly one line is expected, and the check must stop the test before Lines()[0] is read.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
}

TEST(DesktopOsBridge, RecordsWhatTheMainLoopReads) {
    DesktopOsBridge bridge("com.ironmoor.game");
    EXPECT_EQ(bridge.PackageIdentifier(), "com.ironmoor.game");
    EXPECT_FALSE(bridge.IsAndroid());
    // Even the bridge's own identifier counts as not installed.
    EXPECT_FALSE(bridge.IsAppInstalled("com.ironmoor.game"));
    EXPECT_FALSE(bridge.QuitRequested());
    bridge.SetTargetFrameRate(300);
    bridge.SetScreenSleep(false);
    // Quit only sets a flag to be asked for later; the process carries on.
    bridge.Quit();
    EXPECT_EQ(bridge.TargetFrameRate(), 300);
    EXPECT_FALSE(bridge.ScreenSleepAllowed());
    EXPECT_TRUE(bridge.QuitRequested());
}

}  // namespace
}  // namespace platform
