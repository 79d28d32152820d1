// Whole runs of the executable around the start screen: the first and later runs on one data
// folder, coming back from a battle, leaving through the quit confirmation, and the remote
// configuration served by a server the test starts on 127.0.0.1.
#include <gtest/gtest.h>

#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Prefs.h"
#include "support/GameRun.h"

namespace {

using nlohmann::json;

// Runs the real executable through the inherited Run and then checks what the run left under one
// scratch folder: the trace, the exit code, the preferences database, the reminders file and the
// cached icons. A second Run in the same test starts from what the first one stored, and several
// tests rest on that. Tests with a remote configuration call Serve first, because Url needs the
// port that Serve binds. The list here holds one plain id and three that, used as file names,
// would lead out of the icon folder or into a subfolder.
const char* kPromotion =
    R"([{"id":"good","name":"Good","link":"https://x/good","image":"ICON","package":"com.good","score":3},)"
    R"({"id":"../../x","name":"Up","link":"https://x/up","image":"ICON","package":"com.up","score":1},)"
    R"({"id":"/etc/x","name":"Abs","link":"https://x/abs","image":"ICON","package":"com.abs","score":1},)"
    R"({"id":"a/b","name":"Sub","link":"https://x/sub","image":"ICON","package":"com.sub","score":"2"}])";

class StartUpRun : public testing_support::GameRunTest {
protected:
    StartUpRun() : GameRunTest("ironmoor-startup-") {}
    // The listener has to be joined before the members go, since destroying a thread that is still
    // joinable ends the process. A test that never called Serve has no joinable thread and nothing
    // to stop.
    ~StartUpRun() override {
        if (listener.joinable()) {
            server.stop();
            listener.join();
        }
    }
    // Serves the configuration document (with the icon address filled in) and a PNG icon.
    void Serve(json config) {
        // One request per connection: no worker is left waiting on an idle connection when the
        // destructor stops the server.
        server.set_keep_alive_max_count(1);
        // The system picks the port, so tests running side by side don't collide. Url is used a
        // few lines below and needs this value first.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        std::string promotion = kPromotion;
        for (size_t at; (at = promotion.find("ICON")) != std::string::npos;) promotion.replace(at, 4, Url("/icon.png"));
        // The value a test passes for AppPromotion is only a mark that it wants the list; it is
        // replaced here. Without the key no list is served.
        if (config.contains("AppPromotion")) config["AppPromotion"] = json::parse(promotion);
        std::string body = config.dump();
        // The handler runs after Serve has returned, so it keeps its own copy of the body.
        server.Get("/config.json", [this, body](const httplib::Request&, httplib::Response& res) {
            ++configRequests;
            res.set_content(body, "application/json");
        });
        server.Get("/icon.png", [](const httplib::Request&, httplib::Response& res) {
            // A 1 x 1 PNG.
            static const unsigned char png[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d,
                                                0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
                                                0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
                                                0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
                                                0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00,
                                                0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
            // The length is passed because the PNG holds zero bytes; as a plain C string it would
            // end right after the eight-byte signature.
            res.set_content(std::string(reinterpret_cast<const char*>(png), sizeof png), "image/png");
        });
        // listen_after_bind blocks until stop, hence the thread. The wait below makes sure the
        // server is running before a test uses it or the destructor stops it.
        listener = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // The log lines' times here are real times: the start-up's waits run on real time.
    static std::vector<double> LogTimes(const std::vector<json>& trace, const std::string& text) {
        return GameRunTest::LogTimes(trace, text, "rt");
    }
    // Opens the database anew at each call, so a test reads what the finished run stored. Callers
    // that keep the result check it for null.
    std::unique_ptr<platform::Prefs> Settings() const { return platform::Prefs::Open(dir / "data" / "prefs.db"); }
    json Reminders() const {
        std::ifstream in(dir / "data" / "notifications.json");
        // With exceptions off, a missing or broken file gives a discarded value, and the size
        // checks fail instead of the parse throwing.
        return json::parse(in, nullptr, false);
    }

    httplib::Server server;
    // Zero until Serve has bound, so Url gives a usable address only after that.
    int port = 0;
    std::thread listener;
    // Atomic because the server's thread counts while the test's thread reads.
    std::atomic<int> configRequests{0};
};

TEST_F(StartUpRun, FirstTimePlayComesOnceAfterThreeTenthsOfASecondOnTheFirstRunOnly) {
    auto first = Run("--quit-after 1");
    ASSERT_EQ(exitCode, 0);
    auto scenes = Kind(first, "scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes[0]["name"], "State");
    auto times = LogTimes(first, "First Time Play");
    // Exactly one line. The check below accepts times from 0.3 s to about 0.333 s: one frame for
    // the start, 0.3 s of waiting, and a frame of slack either way.
    ASSERT_EQ(times.size(), 1u);
    // 0.3 s after the start screen's first frame, the frame in which it started.
    EXPECT_NEAR(times[0] - 1.0 / 60, 0.3, 1.0 / 60 + 1e-6);
    // Same data folder as before, so this run finds what the first one stored.
    auto second = Run("--quit-after 1");
    EXPECT_TRUE(LogTimes(second, "First Time Play").empty());
    EXPECT_EQ(LogTimes(second, "Show Banner").size(), 1u) << "later runs show the banner all the same";
}

TEST_F(StartUpRun, TheStoredAddressIsReadAlsoWhenStoredAsTextByHand) {
    Serve({{"time_noti", "7"}});
    // What a publisher's "sqlite3 prefs.db UPDATE prefs SET value='http...'" leaves: TEXT, not
    // the game's own encoding.
    Settings()->SetString("RemoteConfigUrl", "http://127.0.0.1:1/old");
    // The temporary Prefs above is gone at the end of its statement, before this second handle
    // opens the same file.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "data" / "prefs.db").c_str(), &db), SQLITE_OK);
    // UPDATE changes existing rows only, so the old address had to be stored first; with no such
    // row it would change nothing and still return SQLITE_OK.
    const std::string update = "UPDATE prefs SET value='" + Url("/config.json") + "' WHERE key='RemoteConfigUrl'";
    EXPECT_EQ(sqlite3_exec(db, update.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // No --remote-config here: the stored address is the only one the run is given.
    Run("--quit-after 1");
    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(configRequests.load(), 1);
    EXPECT_EQ(Settings()->GetString("TimeLocalNoti"), "7");
}

TEST_F(StartUpRun, ABattleLeftForThePickerComesBackWithoutOverlayOrASecondStartUp) {
    Serve({{"time_noti", "5"}});
    // The menu tap at 2.5 s leaves 1.5 s before the run ends, room for up to about 30 snapshots of
    // the start screen after the battle.
    auto trace = Run("--remote-config " + Url("/config.json") + " --quit-after 4 --snapshot-every 0.05",
                     "{\"t\": 0.5, \"tap\": \"buttonStart\"}\n"
                     "{\"t\": 0.7, \"tap\": \"ItemLevel1\"}\n"
                     "{\"t\": 2.5, \"tap\": \"ButtonMenu\"}\n");
    ASSERT_EQ(exitCode, 0);
    auto scenes = Kind(trace, "scene");
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[1]["name"], "GameScene");
    EXPECT_EQ(scenes[2]["name"], "State");
    double back = scenes[2]["rt"].get<double>();
    // Guards the loop below: with no snapshot after the return, its check would never run and the
    // test would pass for nothing.
    bool sawState = false;
    for (auto& s : Kind(trace, "state")) {
        // Snapshots from the first visit to State are skipped, because the start screen may
        // rightly be up in those.
        if (s["rt"].get<double>() <= back || s["scene"] != "State") continue;
        sawState = true;
        EXPECT_EQ(s["startScreen"], false) << s.dump();
    }
    EXPECT_TRUE(sawState);
    EXPECT_EQ(configRequests.load(), 1) << "no second fetch";
    EXPECT_EQ(LogTimes(trace, "Completed Fetch Data").size(), 1u);
    EXPECT_EQ(Reminders().size(), 3u) << "the three of the start, no new ones";
}

TEST_F(StartUpRun, EscapeThenYesEndsTheRunByItselfWithExitCodeZero) {
    // The 30 s are a backstop. If YES did nothing, the run would go on to that limit and the check
    // on the last trace time would fail.
    auto trace = Run("--quit-after 30",
                     "{\"t\": 1.0, \"key\": \"Escape\", \"down\": true}\n"
                     "{\"t\": 1.1, \"key\": \"Escape\", \"down\": false}\n"
                     "{\"t\": 1.5, \"tap\": \"buttonYes\"}\n");
    EXPECT_EQ(exitCode, 0);
    ASSERT_FALSE(trace.empty());
    EXPECT_LT(trace.back()["rt"].get<double>(), 2.0) << "ended long before --quit-after";
    auto popups = Kind(trace, "popup");
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]["title"], "QUIT GAME");
    EXPECT_EQ(popups[0]["message"], "Are you sure you want to exit this game?");
    EXPECT_EQ(popups[0]["buttons"], json::array({"YES", "NO"}));
}

TEST_F(StartUpRun, EscapeThenNoKeepsTheGameRunning) {
    auto trace = Run("--quit-after 3 --snapshot-every 0.25",
                     "{\"t\": 1.0, \"key\": \"Escape\", \"down\": true}\n"
                     "{\"t\": 1.1, \"key\": \"Escape\", \"down\": false}\n"
                     "{\"t\": 1.5, \"tap\": \"buttonNo\"}\n");
    EXPECT_EQ(exitCode, 0);
    ASSERT_FALSE(trace.empty());
    // Snapshots come every 0.25 s, so 2.7 still passes when the last one written is that of 2.75 s
    // and not of 3 s.
    EXPECT_GE(trace.back()["rt"].get<double>(), 2.7) << "ran on to --quit-after";
    EXPECT_EQ(Kind(trace, "popup").size(), 1u);
}

// What the server sends for show_ad_quit beside what must end up stored. The pair 2 and 0 shows
// that the number is neither copied as it is nor taken as on for being nonzero.
struct RemoteCase {
    const char* name;
    int showAdQuit;
    int storedShowAdQuit;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RemoteCase.
void PrintTo(const RemoteCase& c, std::ostream* os) { *os << c.name; }

class StartUpRemoteRun : public StartUpRun, public ::testing::WithParamInterface<RemoteCase> {};

TEST_P(StartUpRemoteRun, RemoteValuesAreStoredAndTheNextStartUsesTheirReminders) {
    Serve({{"show_ad_quit", GetParam().showAdQuit},
           {"DelayFullBanner", 7},
           {"time_noti", "12:48"},
           {"AppPromotion", "filled in by Serve"}});
    auto trace = Run("--remote-config " + Url("/config.json") + " --quit-after 2");
    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(LogTimes(trace, "Completed Fetch Data").size(), 1u);
    {
        // The scope closes the database before the second run opens it.
        auto prefs = Settings();
        ASSERT_TRUE(prefs);
        // The default of -1 is neither 0 nor 1, so a key that was never stored fails here.
        EXPECT_EQ(prefs->GetInt("ShowAdQuit", -1), GetParam().storedShowAdQuit);
        EXPECT_FLOAT_EQ(prefs->GetFloat("DELAY_FULLBANNER", -1), 7);
        EXPECT_EQ(prefs->GetString("TimeLocalNoti", ""), "12:48");
        // All four entries are stored, also those whose icon is not kept. A missing key would
        // parse as null, with size 0.
        EXPECT_EQ(json::parse(prefs->GetString("APP_PROMOTION_DATA", "null")).size(), 4u);
    }
    // The icons: cached as PNG under the data folder for the safe id, nothing for the others.
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "Apps" / "good.png"));
    std::vector<std::string> written;
    // The walk starts at the scratch folder and not at data: from data/Apps, the id ../../x would
    // land in the scratch folder itself.
    for (auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.path().extension() == ".png") written.push_back(std::filesystem::relative(e.path(), dir).string());
    EXPECT_EQ(written, (std::vector<std::string>{"data/Apps/good.png"}));
    EXPECT_EQ(Reminders().size(), 3u) << "the first start scheduled with the delays stored before";

    // The clock is read before and after the run, since the moment of scheduling lies somewhere
    // between the two.
    auto before = static_cast<int64_t>(std::time(nullptr));
    Run("--remote-config " + Url("/config.json") + " --quit-after 1");
    auto after = static_cast<int64_t>(std::time(nullptr));
    auto reminders = Reminders();
    // Two reminders, one for each delay in 12:48: they replace the three of the first run and are
    // not added to them.
    ASSERT_EQ(reminders.size(), 2u) << reminders.dump();
    int hours[] = {12, 48};
    for (size_t i = 0; i < 2; ++i) {
        // For the 12 hour delay the due time must lie between before + 43200 and after + 43200
        // seconds.
        auto due = reminders[i]["dueAt"].get<int64_t>();
        EXPECT_GE(due, before + hours[i] * 3600);
        EXPECT_LE(due, after + hours[i] * 3600);
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, StartUpRemoteRun,
                         ::testing::Values(RemoteCase{"QuitAdOn", 1, 1}, RemoteCase{"QuitAdValueTwoIsOff", 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The parameter is true for an address where no server answers and false for no address at all;
// both must end with the same stored values.
class StartUpFallbackRun : public StartUpRun, public ::testing::WithParamInterface<bool> {};

TEST_P(StartUpFallbackRun, WithoutAnAnswerTheFallbacksAreStoredAndTheGamePlays) {
    std::string args = "--stage 1 --quit-after 6 --snapshot-every 0.25";
    if (GetParam()) {
        // A port that was just free: nothing listens there.
        httplib::Server probe;
        int dead = probe.bind_to_any_port("127.0.0.1");
        args += " --remote-config http://127.0.0.1:" + std::to_string(dead) + "/config.json";
    }
    auto trace = Run(args, "{\"t\": 1.0, \"tap\": \"buttonStart\"}\n");
    ASSERT_EQ(exitCode, 0);
    // The line marks the end of the attempt and not its success: it comes once without any answer
    // too.
    EXPECT_EQ(LogTimes(trace, "Completed Fetch Data").size(), 1u);
    bool playing = false;
    // One snapshot in play is enough. A snapshot without GameState yields null here, which does
    // not equal 0.
    for (auto& s : Kind(trace, "state")) playing = playing || s["GameState"] == 0;
    EXPECT_TRUE(playing) << "the battle began";
    auto prefs = Settings();
    ASSERT_TRUE(prefs);
    // Each default asked for here and below differs from the expected value, so a fallback that
    // was never stored can't pass as one that was.
    EXPECT_EQ(prefs->GetInt("ShowAdQuit", -1), 0);
    EXPECT_EQ(prefs->GetString("TimeLocalNoti", ""), "24:72:120");
    EXPECT_FLOAT_EQ(prefs->GetFloat("DELAY_FULLBANNER", -1), 5);
    EXPECT_FLOAT_EQ(prefs->GetFloat("PERCENT_SHOW_START", -1), 0);
    EXPECT_EQ(prefs->GetString("ADMOB_BANNER", ""), "ironmoor-fallback-banner");
    // The promotion list has no fallback: getting the default back shows that the key was not
    // written.
    EXPECT_EQ(prefs->GetString("APP_PROMOTION_DATA", "absent"), "absent");
    // One for each of the three delays in 24:72:120.
    EXPECT_EQ(Reminders().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Addresses, StartUpFallbackRun, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "DeadServer" : "NoAddress"; });

}  // namespace
