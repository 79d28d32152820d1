// The desktop ad network on the manual clock: loads per mode, the close control's timing, early
// and full views of a video, placements, what it shows, and that it survives scene loads.
#include "platform/desktop/DesktopAdNetwork.h"

#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"
#include "support/EngineFixture.h"

namespace platform {
namespace {

// The fixture builds an ad network with a load time of 1 second and a video length of 5, and the
// tests move it along by stepping the world through Seconds and Frames. Callbacks append words to
// a shared vector, which is compared as a whole, so a missing, extra or misplaced notification
// fails. The network is declared after that vector and is therefore destroyed first, while the
// vector its callbacks write to still exists.
class DesktopAdNetworkTest : public testing_support::EngineFixture {
protected:
    DesktopAdNetwork& Make(DesktopAdNetwork::Mode mode) {
        DesktopAdNetwork::Config c;
        c.name = "Test";
        c.mode = mode;
        c.loadSeconds = 1;
        c.videoSeconds = 5;
        // A second call destroys the earlier network before building the new one, so a reference
        // from a previous Make must not be used afterwards.
        network.emplace(world, c);
        return *network;
    }
    // Null means that no object named AdClose with a Button was found, which is how the tests tell
    // that an ad cannot be closed by tapping yet.
    Button* CloseButton() const {
        for (auto* o : world.FindAll("AdClose", false))
            if (auto* b = o->GetComponent<Button>()) return b;
        return nullptr;
    }
    std::vector<std::string> events;
    std::optional<DesktopAdNetwork> network;
};

struct ModeCase {
    const char* name;
    DesktopAdNetwork::Mode mode;
    // The full list of events expected once the load time has passed; it is empty for a mode that
    // never answers.
    std::vector<std::string> after;
};

class ModeTest : public DesktopAdNetworkTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeTest, EveryLoadEndsAsTheModeSaysAfterTheLoadTime) {
    auto& n = Make(GetParam().mode);
    n.CreateInterstitial("unit", {.loaded = [&] { events.push_back("loaded"); },
                                  .failedToLoad = [&](const std::string& m) { events.push_back("failed " + m); }});
    // The interstitial's load and the placements' start both begin at time zero, so the same two
    // looks at the clock serve both: 0.9 s is before the load time of 1 s, and 0.9 + 0.2 = 1.1 s
    // is after it.
    n.LoadInterstitial({});
    n.Initialize("game", false);
    Seconds(0.9);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(n.IsPlacementReady("video"));
    Seconds(0.2);
    EXPECT_EQ(events, GetParam().after);
    EXPECT_EQ(n.IsInterstitialLoaded(), GetParam().mode == DesktopAdNetwork::Mode::Fill);
    EXPECT_EQ(n.IsPlacementReady("video"), GetParam().mode == DesktopAdNetwork::Mode::Fill);
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeTest,
                         ::testing::Values(ModeCase{"Fill", DesktopAdNetwork::Mode::Fill, {"loaded"}},
                                           ModeCase{"None", DesktopAdNetwork::Mode::None, {}},
                                           ModeCase{"Fail", DesktopAdNetwork::Mode::Fail, {"failed No fill"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopAdNetworkTest, TheInterstitialsCloseControlAppearsAfterOneSecond) {
    auto& n = Make(DesktopAdNetwork::Mode::Fill);
    n.CreateInterstitial(
        "unit", {.opened = [&] { events.push_back("opened"); }, .closed = [&] { events.push_back("closed"); }});
    n.LoadInterstitial({});
    Seconds(1.1);
    n.ShowInterstitial();
    EXPECT_STREQ(n.Showing(), "interstitial");
    Frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"opened"});
    EXPECT_EQ(CloseButton(), nullptr) << "not yet";
    // Close keeps to the same delay as the button: it reports false and leaves the ad up while the
    // control is missing.
    EXPECT_FALSE(n.Close());
    Seconds(1);
    ASSERT_NE(CloseButton(), nullptr);
    // The click takes the ad down at once, but the closed event waits for the next frame, so the
    // list still has one entry right after it.
    CloseButton()->Click();
    EXPECT_STREQ(n.Showing(), "none");
    EXPECT_EQ(events.size(), 1u) << "never inside the call";
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
    EXPECT_FALSE(n.IsInterstitialLoaded()) << "shown once";
}

struct VideoCase {
    const char* name;
    double closeAt;  // seconds after the show; < 0: let it end
    bool rewarded;
};

class VideoTest : public DesktopAdNetworkTest, public ::testing::WithParamInterface<VideoCase> {};

// With a 5-second video, closing at 0 s or at 4 s gives only "closed", while leaving it alone
// gives "rewarded" and then "closed".
TEST_P(VideoTest, TheRewardComesOnlyWhenTheVideoRanToItsEnd) {
    auto& n = Make(DesktopAdNetwork::Mode::Fill);
    n.SetRewardedVideoEvents({.rewarded = [&](double, const std::string&) { events.push_back("rewarded"); },
                              .closed = [&] { events.push_back("closed"); }});
    n.LoadRewardedVideo({}, "unit");
    Seconds(1.1);
    ASSERT_TRUE(n.IsRewardedVideoLoaded());
    n.ShowRewardedVideo();
    Frames(1);
    EXPECT_STREQ(n.Showing(), "video");
    ASSERT_NE(CloseButton(), nullptr) << "there all along";
    // Zero is a real close time, meaning at once, so only negative values stand for letting the
    // video end.
    if (GetParam().closeAt >= 0) {
        Seconds(GetParam().closeAt);
        CloseButton()->Click();
    }
    // Six seconds is longer than the whole video, so this also shows that a video closed early
    // does not bring a reward later, when its end would have come.
    Seconds(6);
    EXPECT_STREQ(n.Showing(), "none");
    std::vector<std::string> expected;
    if (GetParam().rewarded) expected.push_back("rewarded");
    expected.push_back("closed");
    EXPECT_EQ(events, expected);
}

INSTANTIATE_TEST_SUITE_P(Closes, VideoTest,
                         ::testing::Values(VideoCase{"ClosedAtOnce", 0, false}, VideoCase{"ClosedAt4s", 4, false},
                                           VideoCase{"LeftToEnd", -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Over a full-screen ad only the back key (or a tap on its close control) works: keys meant for
// the game beneath neither open the ad, nor close it, nor skip a video.
TEST_F(DesktopAdNetworkTest, OnlyTheBackKeyClosesAFullScreenAdOnceItsCloseControlIsThere) {
    // This local name hides the fixture's vector of the same name, which is why the callbacks
    // below write to this->events.
    auto& events = EventSystem::Install(world);
    auto& n = Make(DesktopAdNetwork::Mode::Fill);
    n.CreateInterstitial("unit", {.leftApplication = [&] { this->events.push_back("left"); }});
    n.LoadInterstitial({});
    n.SetRewardedVideoEvents({.rewarded = [&](double, const std::string&) { this->events.push_back("rewarded"); }});
    n.LoadRewardedVideo({}, "unit");
    Seconds(1.1);
    // Press and release are a frame apart, so the key is seen as held for a frame before it is let
    // go. One press therefore costs two frames.
    auto press = [&](Key key, Device from) {
        world.InputState().QueueKey(key, true, from);
        Frames(1);
        world.InputState().QueueKey(key, false, from);
        Frames(1);
    };
    // Two devices times four keys at two frames each makes 16 frames. With the frame and the
    // Escape press before it, the first mash ends 19 frames after the show, which has to stay
    // inside the one-second delay of the close control.
    auto mash = [&] {
        for (Device from : {Device::Keyboard, Device::Gamepad})
            for (Key key : {Key::Enter, Key::Space, Key::Up, Key::Left}) press(key, from);
    };
    n.ShowInterstitial();
    Frames(1);
    press(Key::Escape, Device::Keyboard);
    mash();
    EXPECT_STREQ(n.Showing(), "interstitial") << "no close control yet; the card takes no key";
    // From here on the close control exists, so the second mash shows that the keys are refused
    // even when there is a button they could press.
    Seconds(1);
    ASSERT_NE(CloseButton(), nullptr);
    mash();
    EXPECT_STREQ(n.Showing(), "interstitial") << "Enter, Space and A are not the back key";
    EXPECT_EQ(events.Focused(), nullptr) << "nothing over an ad wears the focus";
    EXPECT_EQ(events.KeysNow(), InputLayerKeys::BackOnly);
    // The first Escape came from the keyboard and was too early; this one comes from the gamepad,
    // so the back key counts from that device too.
    press(Key::Escape, Device::Gamepad);
    EXPECT_STREQ(n.Showing(), "none");

    // A video has its close control from the start, so mashing right away is the stricter case: a
    // key that reached the button would skip the video.
    n.ShowRewardedVideo();
    Frames(1);
    mash();
    EXPECT_STREQ(n.Showing(), "video");
    Seconds(5);
    EXPECT_STREQ(n.Showing(), "none") << "the video ran to its end";
    // Only the reward and leaving the application are recorded here, so a single "rewarded" means
    // that no key opened the ad and that the video was not cut short.
    EXPECT_EQ(this->events, std::vector<std::string>{"rewarded"}) << "never opened, never skipped";
}

TEST_F(DesktopAdNetworkTest, APlacementFinishesOnceSkippedOrFinishedAndIsReadyAgainAfterTheLoadTime) {
    auto& n = Make(DesktopAdNetwork::Mode::Fill);
    n.Initialize("game", false);
    Seconds(1.1);
    std::vector<AdShowResult> results;
    ASSERT_TRUE(n.ShowPlacement("rewardedVideo", [&](AdShowResult r) { results.push_back(r); }));
    // Showing uses up the loaded ad, so the placement is not ready while its own video is on
    // screen.
    EXPECT_FALSE(n.IsPlacementReady("rewardedVideo"));
    // Two of the five seconds have run when the ad is closed, so the result is Skipped.
    Seconds(2);
    EXPECT_TRUE(n.Close());
    EXPECT_FALSE(n.Close()) << "a second close finds nothing";
    Frames(1);
    EXPECT_EQ(results, std::vector{AdShowResult::Skipped});
    // The load time of 1 s has passed again, so the same placement can be shown a second time.
    // Left alone for 5.1 s it runs past its 5 s and adds exactly one Finished.
    Seconds(1.1);
    ASSERT_TRUE(n.ShowPlacement("rewardedVideo", [&](AdShowResult r) { results.push_back(r); }));
    Seconds(5.1);
    EXPECT_EQ(results, (std::vector{AdShowResult::Skipped, AdShowResult::Finished}));
}

TEST_F(DesktopAdNetworkTest, TheBannerShowsOnceLoadedUnlessHiddenAndItsViewSurvivesSceneLoads) {
    world.RegisterScene("Other", [](World& w) { w.CreateObject("thing"); });
    auto& n = Make(DesktopAdNetwork::Mode::Fill);
    n.CreateBanner("unit", BannerPosition::Bottom, {});
    n.LoadBanner({});
    // Nothing is shown before the load is done. Afterwards the banner appears without any
    // ShowBanner call.
    EXPECT_STREQ(n.Showing(), "none");
    Seconds(1.1);
    EXPECT_STREQ(n.Showing(), "banner");
    ASSERT_NE(world.Find("AdBanner"), nullptr);
    EXPECT_TRUE(world.Find("AdBanner")->activeInHierarchy());
    // Hiding and showing come after the scene change on purpose: they work on the banner's view,
    // which must still be there in the new scene.
    world.LoadSceneNow("Other");
    n.HideBanner();
    Frames(1);
    EXPECT_STREQ(n.Showing(), "none");
    n.ShowBanner();
    Frames(1);
    EXPECT_TRUE(world.Find("AdBanner")->activeInHierarchy());
    n.DestroyBanner();
    EXPECT_STREQ(n.Showing(), "none");
}

TEST_F(DesktopAdNetworkTest, EventsOfADestroyedInterstitialNeverArrive) {
    auto& n = Make(DesktopAdNetwork::Mode::Fill);
    n.CreateInterstitial("unit", {.loaded = [&] { events.push_back("old"); }});
    n.LoadInterstitial({});
    // Creating a second interstitial replaces the first and drops its pending load, so "old" never
    // arrives. The new one has its own callbacks but does not inherit the load request.
    n.CreateInterstitial("unit", {.loaded = [&] { events.push_back("new"); }});
    Seconds(2);
    EXPECT_TRUE(events.empty()) << "the new one was never asked to load";
    n.LoadInterstitial({});
    // The load asked for just above is still pending here, and destroying the interstitial must
    // silence it as well.
    n.DestroyInterstitial();
    Seconds(2);
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace platform
