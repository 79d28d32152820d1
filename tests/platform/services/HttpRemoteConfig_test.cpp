/*
 * Runs the remote config client against an HTTP server on a loopback port inside the test process.
 * The server answers with whatever Serve last set and counts its hits, which tells a real request
 * from a reused result. Values move in two steps: Fetch brings them in, and Activate makes them
 * visible to the getters. The cache file carries both the values and the fetch time from one
 * config object to the next.
 */
#include "platform/services/HttpRemoteConfig.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <future>
#include <thread>

namespace platform {
namespace {

using namespace std::chrono_literals;

class HttpRemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        _server.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            ++_hits;
            // Requests are handled on a server thread while Serve writes from the test thread; the
            // lock keeps status and document a matching pair.
            std::lock_guard lock(_mutex);
            res.status = _status;
            res.set_content(_document, "application/json");
        });
        // The system picks a free port, and binding before the thread starts means _port is known
        // when Make builds the URL.
        _port = _server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(_port, 0);
        _listener = std::thread([this] { _server.listen_after_bind(); });
        // stop() is ignored until the accept loop runs, so wait for it (bounded, no fixed sleep).
        for (int i = 0; i < 10'000'000 && !_server.is_running(); ++i) std::this_thread::yield();
        ASSERT_TRUE(_server.is_running());
        _dir =
            std::filesystem::temp_directory_path() / ("ironmoor-remote-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_dir);
    }

    void TearDown() override {
        // The listener thread returns only after stop(), so joining first would block for good.
        _server.stop();
        _listener.join();
        std::filesystem::remove_all(_dir);
    }

    void Serve(int status, std::string document) {
        std::lock_guard lock(_mutex);
        _status = status;
        _document = std::move(document);
    }

    std::unique_ptr<HttpRemoteConfig> Make(std::string url = "") {
        if (url.empty()) url = "http://127.0.0.1:" + std::to_string(_port) + "/config";
        // The clock is atomic because a fetch completes on another thread, which may read the time
        // while the test changes it.
        return std::make_unique<HttpRemoteConfig>(url, _dir / "remote_config.json", [this] { return _now.load(); });
    }

    // The thread id shows whether the completion ran inside Fetch or on another thread.
    struct Outcome {
        bool success;
        std::thread::id thread;
    };

    // Fetches and waits (bounded) for the completion, wherever it runs.
    static Outcome FetchAndWait(IRemoteConfig& config, int64_t expiry) {
        // Ownership is shared with the callback, because the other thread can still be leaving
        // set_value when get() returns here.
        auto promise = std::make_shared<std::promise<Outcome>>();
        auto future = promise->get_future();
        config.Fetch(expiry, [promise](bool ok) { promise->set_value({ok, std::this_thread::get_id()}); });
        EXPECT_EQ(future.wait_for(60s), std::future_status::ready);
        return future.get();
    }

    httplib::Server _server;
    int _port = 0;
    std::thread _listener;
    std::mutex _mutex;
    int _status = 200;
    std::string _document = "{}";
    std::atomic<int> _hits{0};
    std::atomic<int64_t> _now{1'000'000};
    std::filesystem::path _dir;
};

TEST_F(HttpRemoteConfigTest, FetchedValuesAreAnsweredAfterActivation) {
    Serve(200, R"({"show_ad_quit": 1, "time_noti": "12:48", "DelayFullBanner": 7.5,
                   "AppPromotion": [{"id": "1"}], "flag": true, "nothing": null})");
    auto config = Make();
    config->SetDefaults({{"time_noti", "24:72:120"}});

    const Outcome outcome = FetchAndWait(*config, 60);
    EXPECT_TRUE(outcome.success);
    EXPECT_NE(outcome.thread, std::this_thread::get_id());
    EXPECT_TRUE(config->LastFetchSucceeded());
    // The values are fetched but not active: the default still answers, and a name without a
    // default is absent.
    EXPECT_EQ(config->GetString("time_noti"), "24:72:120");
    EXPECT_FALSE(config->HasValue("show_ad_quit"));

    EXPECT_TRUE(config->Activate());
    // Nothing new has been fetched since the first call, so there is nothing left to activate.
    EXPECT_FALSE(config->Activate());
    EXPECT_EQ(config->GetLong("show_ad_quit"), 1);
    EXPECT_EQ(config->GetString("time_noti"), "12:48");
    EXPECT_DOUBLE_EQ(config->GetDouble("DelayFullBanner"), 7.5);
    // A nested value is kept as compact JSON text, without the spaces of the served document.
    EXPECT_EQ(config->GetString("AppPromotion"), R"([{"id":"1"}])");
    EXPECT_TRUE(config->GetBool("flag"));
    // A JSON null counts as no value at all.
    EXPECT_FALSE(config->HasValue("nothing"));
}

TEST_F(HttpRemoteConfigTest, AYoungFetchIsReusedAndAnOldOneRepeated) {
    Serve(200, R"({"time_noti": "1"})");
    auto config = Make();
    ASSERT_TRUE(FetchAndWait(*config, 60).success);
    EXPECT_EQ(_hits, 1);

    _now += 59;
    // At an age of 59 s, below the expiry of 60, the earlier result is reused and the completion
    // runs on the calling thread.
    const Outcome cached = FetchAndWait(*config, 60);
    EXPECT_TRUE(cached.success);
    EXPECT_EQ(cached.thread, std::this_thread::get_id());
    EXPECT_EQ(_hits, 1);

    // The age is now exactly 60, which no longer counts as young, so the server is asked again.
    _now += 1;
    EXPECT_TRUE(FetchAndWait(*config, 60).success);
    EXPECT_EQ(_hits, 2);
}

TEST_F(HttpRemoteConfigTest, AFailedFetchChangesNothing) {
    Serve(200, R"({"time_noti": "12:48"})");
    auto config = Make();
    // With an expiry of 0 even a fetch of age 0 is too old, so each call here reaches the server.
    ASSERT_TRUE(FetchAndWait(*config, 0).success);
    config->Activate();

    // The three failures are an error status with a valid body, a body that is not JSON, and JSON
    // that is not an object. None may leave anything to activate.
    for (const auto& [status, document] : std::vector<std::pair<int, std::string>>{
             {500, R"({"time_noti": "6"})"}, {200, "not json"}, {200, R"(["an", "array"])"}}) {
        Serve(status, document);
        EXPECT_FALSE(FetchAndWait(*config, 0).success) << document;
        EXPECT_FALSE(config->LastFetchSucceeded());
        EXPECT_FALSE(config->Activate());
        EXPECT_EQ(config->GetString("time_noti"), "12:48");
    }
}

TEST_F(HttpRemoteConfigTest, ActivatedValuesAndTheFetchTimeSurviveARestart) {
    Serve(200, R"({"PercentShowStart": 0.25})");
    {
        auto config = Make();
        ASSERT_TRUE(FetchAndWait(*config, 60).success);
        config->Activate();
    }
    // The first object is gone by now, so this one knows only what the cache file holds.
    auto config = Make();
    EXPECT_DOUBLE_EQ(config->GetDouble("PercentShowStart"), 0.25);
    EXPECT_TRUE(FetchAndWait(*config, 60).success);
    // The fetch time was restored too: its age is 0, so the second fetch sends no request.
    EXPECT_EQ(_hits, 1);
}

TEST_F(HttpRemoteConfigTest, ACacheFileWithFieldsOfTheWrongTypeIsReadAsFarAsItGoes) {
    // Each case is a cache file with one defect; the sound parts must still be used. A fetchedAt
    // of 1000000 equals the fixture clock, so that fetch is young and is not repeated. The value
    // 18446744073709551615 is 2^64 - 1, too large for int64_t, so the time is dropped while "a"
    // still reads "2".
    struct Case {
        const char* label;
        const char* text;
        const char* active;  // the value "a" then reads as
        bool fetchIsRepeated;
    } cases[] = {
        {"active flag of another type",
         R"({"active":{"a":"1"},"fetched":{},"fetchedAt":1000000,"fetchedIsActive":"yes"})", "1", false},
        {"active values not an object", R"({"active":[1,2],"fetched":{},"fetchedAt":1000000})", "", false},
        {"fetch time beyond 64 bits", R"({"active":{"a":"2"},"fetched":{},"fetchedAt":18446744073709551615})", "2",
         true},
        {"not a cache at all", R"([{"active":{"a":"3"}}])", "", true},
    };
    for (const auto& c : cases) {
        std::filesystem::create_directories(_dir);
        std::ofstream(_dir / "remote_config.json") << c.text;
        // The hit counter runs on across the cases, so only the difference counts.
        const int hitsBefore = _hits;
        auto config = Make();
        EXPECT_EQ(config->GetString("a"), c.active) << c.label;
        EXPECT_TRUE(FetchAndWait(*config, 60).success) << c.label;
        EXPECT_EQ(_hits - hitsBefore, c.fetchIsRepeated ? 1 : 0) << c.label;
        config.reset();
        std::filesystem::remove_all(_dir);
    }
}

TEST_F(HttpRemoteConfigTest, WithoutAnAddressEveryFetchFailsAtOnce) {
    HttpRemoteConfig config("", _dir / "remote_config.json");
    const Outcome outcome = FetchAndWait(config, 60);
    EXPECT_FALSE(outcome.success);
    EXPECT_FALSE(config.LastFetchSucceeded());
}

}  // namespace
}  // namespace platform
