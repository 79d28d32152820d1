/*
 * Runs HttpClient against a live httplib server on a loopback port, with a new server and listener
 * thread for each test of the fixture. Many tests go through Fetch, which starts one request,
 * pumps WaitForResults and Poll until the completion has stored its result, and returns that for
 * checking. The rest drive a client of their own, to look at cancelling, destruction, slow
 * decodes, completions on the worker and requests started from a completion. The stalling handler
 * blocks on state shared with the fixture, which TearDown has to release before it stops the
 * server.
 */
#include "platform/Http.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>

namespace platform {
namespace {

using namespace std::chrono_literals;

// Four pixels of four bytes each. The last one, 10, 20, 30 with alpha 40, is partly transparent,
// so a round trip that dropped or premultiplied alpha would not compare equal.
Picture Checker() {
    Picture image;
    image.width = 2;
    image.height = 2;
    image.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 40};
    return image;
}

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        _server.Get("/body", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello ironmoor", "text/plain");
        });
        _server.Get("/picture", [](const httplib::Request&, httplib::Response& res) {
            const auto png = EncodePng(Checker());
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        _server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        // Each hop redirects to the next lower number, and hop 0 to /body, so /hop/N costs N + 1
        // redirects: /hop/2 goes to /hop/1, /hop/0 and then /body, which makes three.
        _server.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const int left = std::stoi(req.matches[1]);
            res.set_redirect(left == 0 ? "/body" : "/hop/" + std::to_string(left - 1));
        });
        _server.Get("/to-file",
                    [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
        _server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink&) {
                // Headers are out; the body never comes until the test is over.
                std::unique_lock lock(_stallMutex);
                // The predicate is checked before sleeping, so a handler that gets here after the
                // release returns at once instead of waiting for a notify that has already gone.
                _stallReleased.wait(lock, [this] { return _released; });
                return false;
            });
        });
        // Sent with a Content-Length of 2000, so a client can know the size before any of the body
        // arrives.
        _server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(2000, 'b'), "text/plain");
        });
        // The same 2000 bytes with no length announced: the client can only find out that a cap is
        // passed by counting what it receives.
        _server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                // The offset is what has been sent so far. Twenty chunks of 100 bytes bring it to
                // 2000, and the next call ends the body.
                if (offset >= 2000) {
                    sink.done();
                    return true;
                }
                const std::string chunk(100, 'c');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        // The system picks a free port, so test runs side by side do not collide. Binding here,
        // before the listener thread exists, means the port is known and connections can queue by
        // the time a test builds its first Url.
        _port = _server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(_port, 0);
        _listener = std::thread([this] { _server.listen_after_bind(); });
        // stop() is ignored until the accept loop runs, so wait for it (bounded, no fixed sleep).
        for (int i = 0; i < 10'000'000 && !_server.is_running(); ++i) std::this_thread::yield();
        ASSERT_TRUE(_server.is_running());
    }

    void TearDown() override {
        {
            // The flag changes under the mutex, so a handler cannot test it, miss the notify and
            // then go to sleep for good.
            std::lock_guard lock(_stallMutex);
            _released = true;
        }
        _stallReleased.notify_all();
        // Stopping comes after the release: the listener thread returns only once the server's
        // workers have finished, so a handler still stalled would make the join below hang.
        _server.stop();
        _listener.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

    // Polls the way the main loop does until `finished` holds; bounded, never a fixed sleep.
    template <typename Done>
    static bool PollUntil(HttpClient& client, Done finished) {
        // At most 600 rounds of up to 100 ms, about a minute in all. The condition is tested
        // before each round, so one that already holds costs no wait.
        for (int i = 0; i < 600 && !finished(); ++i) {
            client.WaitForResults(100ms);
            client.Poll();
        }
        // Asked again because the last round's Poll may be the one that fulfilled it.
        return finished();
    }

    // Uses a client of its own for each call, so Pending counts just this request. The completion
    // writes to a local, which is filled only from within the Poll calls below.
    HttpResult Fetch(const std::string& url, HttpOptions options = {}) {
        HttpClient client;
        std::optional<HttpResult> result;
        client.Get(
            url, [&](const HttpResult& r) { result = r; }, options);
        // Holds for refused addresses too: even a request that fails at once reports through Poll,
        // not from inside Get.
        EXPECT_FALSE(result) << "the completion must wait for Poll";
        EXPECT_TRUE(PollUntil(client, [&] { return result.has_value(); })) << url;
        EXPECT_EQ(client.Pending(), 0u);
        // After a timeout the caller gets a default result, and its own checks fail, rather than
        // an empty optional being read.
        return result.value_or(HttpResult{});
    }

    httplib::Server _server;
    int _port = 0;
    std::thread _listener;
    std::mutex _stallMutex;
    std::condition_variable _stallReleased;
    bool _released = false;
};

TEST_F(HttpTest, ABodyArrivesAsTextAndBytes) {
    const HttpResult result = Fetch(Url("/body"));
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.text, "hello ironmoor");
    EXPECT_EQ(std::string(result.bytes.begin(), result.bytes.end()), "hello ironmoor");
    EXPECT_FALSE(result.picture);
}

TEST_F(HttpTest, APngBodyIsDecodedIntoAPicture) {
    const HttpResult result = Fetch(Url("/picture"));
    EXPECT_EQ(result.error, "");
    ASSERT_TRUE(result.picture);
    EXPECT_EQ(result.picture->width, 2);
    EXPECT_EQ(result.picture->rgba, Checker().rgba);
}

TEST_F(HttpTest, AnErrorStatusIsAnErrorThatKeepsTheBody) {
    const HttpResult result = Fetch(Url("/missing"));
    EXPECT_EQ(result.error, "HTTP 404");
    EXPECT_EQ(result.status, 404);
    EXPECT_EQ(result.text, "no such page");
}

TEST_F(HttpTest, RedirectsAreFollowedUpToTheCap) {
    // Three redirects, exactly the cap. The /hop/5 below would need six.
    const HttpResult within = Fetch(Url("/hop/2"));
    EXPECT_EQ(within.error, "");
    EXPECT_EQ(within.text, "hello ironmoor");

    const HttpResult beyond = Fetch(Url("/hop/5"));
    EXPECT_EQ(beyond.error, "Too many redirects (more than 3)");
    EXPECT_TRUE(beyond.text.empty());
}

TEST_F(HttpTest, ARedirectToAnotherSchemeIsRefused) {
    const HttpResult result = Fetch(Url("/to-file"));
    // rfind from position 0 is a prefix test, which leaves the rest of the message free.
    EXPECT_EQ(result.error.rfind("Unsupported address: ", 0), 0u) << result.error;
    EXPECT_EQ(result.text.find("root:"), std::string::npos);
}

TEST_F(HttpTest, AStalledServerRunsIntoTheTimeout) {
    HttpOptions options;
    // The 300 ms total is shorter than the one-second low-speed window, so it is the limit
    // expected to run out first.
    options.totalTimeoutMs = 300;
    options.lowSpeedSeconds = 1;
    const HttpResult result = Fetch(Url("/stall"), options);
    EXPECT_EQ(result.error.rfind("Timed out: ", 0), 0u) << result.error;
    // The headers arrived before the stall, so the status is kept although the request failed.
    EXPECT_EQ(result.status, 200);
}

struct CapCase {
    const char* path;
    size_t cap;
    bool fits;
};

// googletest finds this by argument-dependent lookup and prints it for a failing case, in place of
// a dump of the struct's bytes.
void PrintTo(const CapCase& c, std::ostream* os) { *os << c.path << " cap " << c.cap; }

class HttpCap : public HttpTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(HttpCap, ABodyOverTheCapIsAnError) {
    const CapCase& c = GetParam();
    HttpOptions options;
    options.maxBodyBytes = c.cap;
    const HttpResult result = Fetch(Url(c.path), options);
    if (c.fits) {
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.bytes.size(), 2000u);
    } else {
        // What was received before the cap was passed is dropped, so a caller never sees a
        // truncated body.
        EXPECT_EQ(result.error, "Response body larger than " + std::to_string(c.cap) + " bytes");
        EXPECT_TRUE(result.bytes.empty());
    }
}

// The cap is inclusive: 2000 bytes fit a cap of 2000, whether the length was announced or not.
INSTANTIATE_TEST_SUITE_P(Table, HttpCap,
                         ::testing::Values(CapCase{"/big", 1000, false}, CapCase{"/big-chunked", 1000, false},
                                           CapCase{"/big", 2000, true}, CapCase{"/big-chunked", 2000, true}));

TEST_F(HttpTest, AddressesOtherThanHttpAndHttpsAreRefusedBeforeStarting) {
    for (const std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "",
                                  "127.0.0.1/body", "javascript:alert(1)"}) {
        const HttpResult result = Fetch(url);
        EXPECT_EQ(result.error, "Unsupported address (only http and https are fetched): " + url);
        // Status 0 means that no server ever answered.
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(result.bytes.empty());
    }
    // The scheme is matched without regard to case.
    EXPECT_EQ(Fetch("HTTP://127.0.0.1:" + std::to_string(_port) + "/body").error, "");
}

TEST_F(HttpTest, ACancelledRequestNeverCompletes) {
    HttpClient client;
    bool stalledRan = false, queuedRan = false, laterRan = false;
    const uint64_t stalled = client.Get(Url("/stall"), [&](const HttpResult&) { stalledRan = true; });
    const uint64_t queued = client.Get(Url("/body"), [&](const HttpResult&) { queuedRan = true; });
    EXPECT_NE(stalled, queued);
    EXPECT_EQ(client.Pending(), 2u);

    // The second one finishes and waits for Poll; cancelling it now must still win.
    ASSERT_TRUE(client.WaitForResults(60s));
    // Its result is already waiting, but no Poll has run yet, so the completion can still be
    // withdrawn.
    client.Cancel(queued);
    client.Cancel(stalled);
    EXPECT_EQ(client.Pending(), 0u);

    // Polling for a third request gives the two cancelled completions every chance to run, which
    // makes the checks below mean something.
    client.Get(Url("/body"), [&](const HttpResult&) { laterRan = true; });
    ASSERT_TRUE(PollUntil(client, [&] { return laterRan; }));
    EXPECT_FALSE(stalledRan);
    EXPECT_FALSE(queuedRan);
}

TEST_F(HttpTest, DestroyingTheClientAbortsTransfersWithoutCompleting) {
    bool ran = false;
    {
        HttpClient client;
        client.Get(Url("/stall"), [&](const HttpResult&) { ran = true; });
        // The block ends with one transfer stalled and the other perhaps finished. The server lets
        // the stall go only in TearDown, so the destructor has to abort it rather than wait for
        // it.
        client.Get(Url("/body"), [&](const HttpResult&) { ran = true; });
    }
    EXPECT_FALSE(ran);
}

// A decoder that holds each decode until the test lets it go (or the client cancels it).
struct HeldDecoder {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false, released = false, cancelled = false;

    // The decoder runs on a client thread and keeps a pointer to this object, so it must be
    // declared before the client and outlive it. Nobody notifies the condition variable when the
    // cancel flag is set, which is why the wait wakes every 10 ms to look at it.
    HttpClient::PictureDecoder Decoder() {
        return [this](std::span<const uint8_t> bytes, const std::atomic<bool>& cancel) -> std::optional<Picture> {
            std::unique_lock lock(mutex);
            started = true;
            changed.notify_all();
            while (!released && !cancel) changed.wait_for(lock, 10ms);
            cancelled = cancel;
            return cancel ? std::nullopt : DecodePicture(bytes);
        };
    }
    void Release() {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
    // The started flag stays set, so a decode that began before this call is seen as well.
    bool WaitUntilStarted() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 60s, [&] { return started; });
    }
};

TEST_F(HttpTest, ASlowPictureDecodeHoldsUpNoOtherTransfer) {
    HeldDecoder held;
    HttpClient client(held.Decoder());
    std::optional<HttpResult> picture, body;
    client.Get(Url("/picture"), [&](const HttpResult& r) { picture = r; });
    // Without this the body might be fetched before the decode began, and the test would prove
    // nothing.
    ASSERT_TRUE(held.WaitUntilStarted());
    client.Get(Url("/body"), [&](const HttpResult& r) { body = r; });
    ASSERT_TRUE(PollUntil(client, [&] { return body.has_value(); })) << "the body waited for the decode";
    EXPECT_EQ(body->text, "hello ironmoor");
    EXPECT_FALSE(picture);
    held.Release();
    ASSERT_TRUE(PollUntil(client, [&] { return picture.has_value(); }));
    ASSERT_TRUE(picture->picture);
    EXPECT_EQ(picture->picture->rgba, Checker().rgba);
}

TEST_F(HttpTest, DestroyingTheClientCancelsADecodeInProgress) {
    HeldDecoder held;
    bool ran = false;
    {
        // Release is never called here, so only the cancel flag can end the decode. The destructor
        // must set it and wait for the decoder to return, or the flag read after the block would
        // not be settled.
        HttpClient client(held.Decoder());
        client.Get(Url("/picture"), [&](const HttpResult&) { ran = true; });
        ASSERT_TRUE(held.WaitUntilStarted());
    }
    EXPECT_TRUE(held.cancelled);
    EXPECT_FALSE(ran);
}

TEST_F(HttpTest, AWorkerCompletionRunsOffTheCallingThread) {
    HttpClient client;
    std::promise<std::pair<std::thread::id, std::string>> done;
    // No Poll is called in this test: the completion has to run by itself, and the promise carries
    // its thread id and text back.
    client.GetOnWorker(Url("/body"), [&](const HttpResult& r) {
        done.set_value({std::this_thread::get_id(), r.text});
    });
    auto future = done.get_future();
    ASSERT_EQ(future.wait_for(60s), std::future_status::ready);
    const auto [thread, text] = future.get();
    EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_EQ(text, "hello ironmoor");
    EXPECT_EQ(client.Pending(), 0u);
}

TEST_F(HttpTest, ACompletionMayStartTheNextRequest) {
    HttpClient client;
    std::vector<std::string> texts;
    // The inner Get runs while Poll is still handing out the first result, so Poll has to cope
    // with a request being added under it.
    client.Get(Url("/body"), [&](const HttpResult& first) {
        texts.push_back(first.text);
        client.Get(Url("/missing"), [&](const HttpResult& second) { texts.push_back(second.text); });
    });
    ASSERT_TRUE(PollUntil(client, [&] { return texts.size() == 2; }));
    EXPECT_EQ(texts[1], "no such page");
}

}  // namespace
}  // namespace platform
