// What the publisher learns from the log when the remote configuration goes wrong, through the
// real "State" scene against a server on 127.0.0.1: a value of the wrong type names its key and
// value and keeps the stored setting, a failed fetch says why, and a new address always fetches.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/services/HttpRemoteConfig.h"
#include "platform/services/TestNotifications.h"
#include "platform/services/TestSocial.h"
#include "promotion/PromotionFixture.h"
#include "settings/Context.h"
#include "settings/DataManager.h"

namespace {

using testing_support::PromotionFixture;

// Serves a configuration document from a local server, starts the game against it and reads the
// outcome from the captured log and the stored settings. StartWith is the common path: it builds a
// new HTTP client, makes the start-up run again and waits until the log reports the end of the
// fetch. The document must be served before that call. Settings and the client's file stay in
// place between two starts of one test, and the last test depends on this.
class RemoteDiagnosticsTest : public PromotionFixture {
protected:
    RemoteDiagnosticsTest() {
        world.SetService<platform::ISocial>(&social);
        world.SetService<platform::INotifications>(&notifications);
    }
    // The member remote is destroyed right after this body, while the world belongs to the base
    // class and lives longer, so the world must let go of the pointer first.
    ~RemoteDiagnosticsTest() override { world.SetService<platform::IRemoteConfig>(nullptr); }

    // A start of the game whose remote configuration is at this path of the test's server.
    void StartWith(const std::string& path, platform::HttpOptions options = {}) {
        // The assignment below destroys the previous client, so the world has to drop it before
        // that.
        world.SetService<platform::IRemoteConfig>(nullptr);
        // The path of the client's file is the same on every start, while the client itself is
        // new.
        remote = std::make_unique<platform::HttpRemoteConfig>(server.Url(path), scratch.Path() / "remote-config.json",
                                                              platform::HttpRemoteConfig::Clock{}, options);
        world.SetService<platform::IRemoteConfig>(remote.get());
        // Lets the start-up run again as in a new process; with the flag still set, the load would
        // not ask for a fetch.
        Context::IsInit = false;
        // Must come before the load: an earlier start's "Completed Fetch Data" would otherwise end
        // the wait below at once.
        log.Clear();
        world.LoadSceneNow("State");
        // The line is logged after a failed fetch too, so this wait also serves the failing cases.
        ASSERT_TRUE(Pump([&] { return log.Contains("Completed Fetch Data"); }));
    }

    platform::TestSocial social;
    platform::TestNotifications notifications;
    std::unique_ptr<platform::HttpRemoteConfig> remote;
    platform::LogCapture log;
};

TEST_F(RemoteDiagnosticsTest, AValueThatIsNoNumberKeepsTheStoredSettingAndNamesItself) {
    // Stored beforehand so that a kept value (7) can be told from the fallback. PercentShowStart
    // gets none and must read 0.
    DataManager::SetDelayFullBanner(7);
    server.Serve("/config.json", R"({"DelayFullBanner": "abc", "PercentShowStart": "x", "PercentShowCross": "0.5",
                                    "show_ad_quit": "1.5"})");
    StartWith("/config.json");
    EXPECT_EQ(DataManager::DelayFullBanner(), 7) << "not 0, which would switch the pacing off";
    EXPECT_EQ(log.Count("Remote parameter DelayFullBanner = \"abc\" is not a number; the stored value is kept"), 1);
    EXPECT_EQ(DataManager::PercentShowStart(), 0) << "nothing stored: the fallback";
    EXPECT_EQ(log.Count("Remote parameter PercentShowStart = \"x\" is not a number; the stored value is kept"), 1);
    // 0.5 has an exact binary form, so plain equality holds.
    EXPECT_EQ(DataManager::PercentShowCross(), 0.5f);
    // The conversion truncates a fraction; its result stands, and the publisher hears of it.
    EXPECT_TRUE(DataManager::ShowAdQuit());
    EXPECT_EQ(log.Count("Remote parameter show_ad_quit = \"1.5\" is not a whole number of 32 bits; read as 1"), 1);
}

TEST_F(RemoteDiagnosticsTest, AFailedFetchSaysWhy) {
    // maxBytes becomes the client's limit for the body, and reason is the text expected after the
    // log line's fixed beginning.
    struct Case {
        const char* name;
        std::string body;
        int status;
        size_t maxBytes;
        std::string reason;
    } cases[] = {
        {"status", "{}", 500, 1024, "HTTP 500"},
        {"size", R"({"time_noti": ")" + std::string(200, '1') + "\"}", 200, 64, "Response body larger than 64 bytes"},
        {"not a document", "[1, 2, 3]", 200, 1024, "the answer is not a JSON object"},
        {"not JSON", "<html>", 200, 1024, "the answer is not a JSON object"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = "/";
        // Status and body size give each case an address of its own: /500-2, /200-217, /200-9 and
        // /200-6. A repeated address could be answered from the young fetch of the case before.
        // The 217 bytes are well-formed JSON with status 200, so the limit of 64 is the one thing
        // wrong there.
        path.append(std::to_string(c.status)).append("-").append(std::to_string(c.body.size()));
        server.Serve(path, c.body, "application/json", c.status);
        platform::HttpOptions options;
        options.maxBodyBytes = c.maxBytes;
        StartWith(path, options);
        EXPECT_EQ(log.Count("Remote configuration not fetched: " + c.reason), 1) << c.reason;
        // "Active" is logged when fetched values are activated, which must not happen after a
        // failure.
        EXPECT_FALSE(log.Contains("Active"));
    }
}

TEST_F(RemoteDiagnosticsTest, ANewAddressFetchesEvenWithinAMinuteOfTheLastFetch) {
    server.Serve("/a.json", R"({"time_noti": "1"})");
    server.Serve("/b.json", R"({"time_noti": "2"})");
    StartWith("/a.json");
    EXPECT_EQ(DataManager::TimeLocalNoti(), "1");
    StartWith("/b.json");
    EXPECT_EQ(server.Requests("/b.json"), 1);
    EXPECT_EQ(DataManager::TimeLocalNoti(), "2");
    // The second start at this address, so the server's count must stay at 1 and the stored "2"
    // stands.
    StartWith("/b.json");
    EXPECT_EQ(server.Requests("/b.json"), 1) << "the same address within the minute: the young fetch is reused";
}

}  // namespace
