// PromotionFixture: the game's behaviour fixture with what the promotion reaches for — a data
// folder of its own, the web client (polled at the start of every frame, as the app does), a
// recording OS bridge and analytics, the maker's service and a test server for the odd answers
// a hostile or broken service gives.
#pragma once

#include <chrono>
#include <string>

#include "makerservice/MakerService.h"
#include "platform/DataFolder.h"
#include "platform/Http.h"
#include "platform/Picture.h"
#include "platform/services/TestAnalytics.h"
#include "platform/services/TestOsBridge.h"
#include "support/GameFixture.h"
#include "support/PictureBomb.h"
#include "support/ScratchDir.h"
#include "support/TestWebServer.h"

namespace testing_support {

class PromotionFixture : public GameFixture {
protected:
    PromotionFixture() {
        world.SetService<platform::DataFolder>(&folder);
        world.SetService<platform::HttpClient>(&web);
        world.SetService<platform::IOsBridge>(&os);
        world.SetService<platform::IAnalytics>(&analytics);
        world.AddFrameStartHook([this] {
            if (auto* w = world.Service<platform::HttpClient>()) w->Poll();
        });
        EXPECT_TRUE(maker.Start());
    }
    ~PromotionFixture() override {
        // The scene's components cancel their fetches when they go; the client goes first.
        world.SetService<platform::HttpClient>(nullptr);
        world.SetService<platform::IOsBridge>(nullptr);
        world.SetService<platform::IAnalytics>(nullptr);
        world.SetService<platform::DataFolder>(nullptr);
    }

    // Runs frames until the condition holds, letting the network answer between frames; false
    // when it did not hold within maxFrames.
    template <class F>
    bool Pump(F&& condition, int maxFrames = 300) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            // Every client of the process (the catalogue and the remote configuration keep their
            // own), as headless runs do between frames.
            platform::HttpClient::WaitForAllTransfers(std::chrono::seconds(5));
            Frames(1);
        }
        return condition();
    }
    // Runs a frame (starts fetch there), then frames until no fetch is pending, then one more
    // for the completions.
    bool Settle(int maxFrames = 300) {
        Frames(1);
        bool done = Pump([&] { return web.Pending() == 0; }, maxFrames);
        Frames(1);
        return done;
    }

    static platform::Picture Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
        platform::Picture p;
        p.width = w;
        p.height = h;
        for (int i = 0; i < w * h; ++i)
            for (uint8_t v : {r, g, b, uint8_t{255}}) p.rgba.push_back(v);
        return p;
    }
    static std::string PngText(const platform::Picture& p) {
        const auto bytes = platform::EncodePng(p);
        return std::string(bytes.begin(), bytes.end());
    }

    ScratchDir scratch{"ironmoor_promotion_"};
    platform::DataFolder folder{scratch.Path()};
    platform::HttpClient web;
    platform::TestOsBridge os;
    platform::TestAnalytics analytics;
    makerservice::MakerService maker;
    TestWebServer server;
};

}  // namespace testing_support
