// The first network's placements: banner retries, interstitial reloads, the rewarded video's
// reloads and close handling, the request's child-directed tag, analytics and log lines.
#include <gtest/gtest.h>

#include "ads/AdFixture.h"
#include "settings/DataManager.h"

namespace testing_support {
namespace {

class GoogleAdsTest : public AdFixture {};

// Each failure starts a 15 s wait for the next attempt, up to five retries. The sixth failure ends
// the run, and a show by the game then makes one more attempt without opening a new run of
// retries.
TEST_F(GoogleAdsTest, SixBannerFailuresGiveFiveRetriesFifteenSecondsApartThenNoneUntilAskedAgain) {
    admob.script.bannerFills = false;
    admob.script.failMessage = "No fill";
    Google().ShowBanner();
    std::vector<double> creates{world.time().realtimeSinceStartup};
    // ShowBanner has already made the first banner, so counting starts at one.
    int seen = 1;
    // The fifth retry falls at about 75 s; the rest of the 120 s would expose a sixth.
    for (int frame = 0; frame < static_cast<int>(120 / kFrame); ++frame) {
        admob.Deliver();
        Frames(1);
        const int now = CallCount(admob, "CreateBanner " + DataManager::AdmobBanner() + " Bottom");
        // A rise in the call count marks a new attempt, stamped with the time of the frame in
        // which it was seen.
        if (now > seen) creates.push_back(world.time().realtimeSinceStartup);
        seen = now;
    }
    ASSERT_EQ(creates.size(), 6u) << "the first attempt and five retries";
    // Events and waits are handled frame by frame, hence the tolerance of two frames.
    for (size_t i = 1; i < creates.size(); ++i) EXPECT_NEAR(creates[i] - creates[i - 1], 15, 2 * kFrame);
    EXPECT_EQ(log.Count("HandleFailedToReceiveAd event received with message: No fill"), 6);
    EXPECT_EQ(Google().numberRequestAd, 5);

    Google().ShowBanner();
    EXPECT_EQ(CallCount(admob, "CreateBanner " + DataManager::AdmobBanner() + " Bottom"), 7)
        << "the game's next show makes a new banner";
    // Twice the retry delay, long enough for a wrongly scheduled retry to show up.
    Wait(30);
    EXPECT_EQ(CallCount(admob, "CreateBanner " + DataManager::AdmobBanner() + " Bottom"), 7) << "still no retry";
    admob.script.bannerFills = true;
    Google().ShowBanner();
    admob.Deliver();
    EXPECT_TRUE(log.Contains("HandleAdLoaded event received"));
    EXPECT_EQ(Google().numberRequestAd, 0) << "a load resets the run";
}

// A pending retry is not cancelled by HideBanner, and its banner comes up visible. Code that hides
// the banner within 15 s of a failure has to reckon with that.
TEST_F(GoogleAdsTest, ARetryShowsTheBannerEvenWhenTheGameHidItMeanwhile) {
    admob.script.bannerFills = false;
    Google().ShowBanner();
    admob.Deliver();
    Google().HideBanner();
    // Lets the retry's own load succeed; the wait below just passes its 15 s.
    admob.script.bannerFills = true;
    Wait(15.1);
    EXPECT_TRUE(admob.IsBannerVisible());
}

TEST_F(GoogleAdsTest, HideKeepsTheBannerForTheNextShowAndLogsBoth) {
    Google().ShowBanner();
    admob.Deliver();
    Google().HideBanner();
    EXPECT_FALSE(admob.IsBannerVisible());
    Google().ShowBanner();
    EXPECT_TRUE(admob.IsBannerVisible());
    // Two shows but one creation: the second show reuses the hidden banner.
    EXPECT_EQ(CallCount(admob, "CreateBanner " + DataManager::AdmobBanner() + " Bottom"), 1);
    EXPECT_EQ(log.Count("Show Banner"), 2);
    EXPECT_EQ(log.Count("Hide Banner"), 1);
}

// A value of the setting and the ending it should give each recorded load call.
struct ChildCase {
    const char* name;
    int adChildren;
    const char* load;
};

class ChildDirectedTest : public GoogleAdsTest, public ::testing::WithParamInterface<ChildCase> {};

// Any non-zero setting tags the request as child-directed, so 7 gives "child=1" just as 1 does,
// and only 0 gives "child=0".
TEST_P(ChildDirectedTest, EveryRequestCarriesTheTagOfTheSetting) {
    DataManager::SetAdChildren(GetParam().adChildren);
    Google().ShowBanner();
    Google().RequestInterstitialAds();
    Google().RequestRewardBasedVideo();
    EXPECT_EQ(CallCount(admob, std::string("LoadBanner ") + GetParam().load), 1);
    EXPECT_EQ(CallCount(admob, std::string("LoadInterstitial ") + GetParam().load), 1);
    // The recorded rewarded load also names its ad unit, which the other two do not.
    EXPECT_EQ(CallCount(admob, std::string("LoadRewardedVideo ") + DataManager::AdmobVideo() + " " + GetParam().load),
              1);
}

INSTANTIATE_TEST_SUITE_P(AdChildren, ChildDirectedTest,
                         ::testing::Values(ChildCase{"Default", 1, "child=1"}, ChildCase{"Off", 0, "child=0"},
                                           ChildCase{"AnyNonZero", 7, "child=1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoogleAdsTest, WithShowAdOffNothingLoadsAndNothingIsReady) {
    DataManager::SetShowAd(0);
    Google().ShowBanner();
    Google().RequestInterstitialAds();
    Google().RequestRewardBasedVideo();
    EXPECT_TRUE(admob.Calls().empty());
    // The log line comes even with ads off, so it is no proof that a banner was shown.
    EXPECT_TRUE(log.Contains("Show Banner"));
    EXPECT_FALSE(Google().isVideoRewardReady());
}

// Loads fall at 0, 15, 30 and so on up to 120 s, which makes nine. The extra second leaves room
// for frame lag and for the ninth failure to arrive.
TEST_F(GoogleAdsTest, AFailedInterstitialReloadsEveryFifteenSecondsWithoutLimit) {
    admob.script.interstitialFills = false;
    Google().RequestInterstitialAds();
    Wait(15 * 8 + 1);
    EXPECT_EQ(CallCount(admob, "LoadInterstitial child=1"), 9);
    EXPECT_EQ(log.Count("HandleInterstitialFailedToLoad event received with message: No fill"), 9);
}

TEST_F(GoogleAdsTest, AClosedInterstitialIsReplacedAtOnceAndItsActionRunsAfterThatLoadStarted) {
    LoadStage(1);
    Google().RequestInterstitialAds();
    admob.Deliver();
    // Starts at -1 so that an action that never ran cannot be mistaken for one that saw no loads.
    int loadsWhenRun = -1;
    Google().ShowInterstitialAds([&] { loadsWhenRun = CallCount(admob, "LoadInterstitial child=1"); });
    // The event name ends in the active scene's name, which is why a stage is loaded first.
    EXPECT_EQ(EventCount("ShowFullBanner_GameScene"), 1);
    admob.Deliver();
    // The original load and its replacement: the second was already requested when the action ran.
    EXPECT_EQ(loadsWhenRun, 2);
    EXPECT_TRUE(log.Contains("HandleInterstitialOpened event received"));
    EXPECT_TRUE(log.Contains("HandleInterstitialClosed event received"));
}

// The action is stored even when there is no ad to show, and a later call overwrites it. The first
// action is therefore lost and never runs, neither at once nor with the later ad.
TEST_F(GoogleAdsTest, ShowingWithoutALoadedInterstitialReplacesTheActionAndShowsNothing) {
    int first = 0, second = 0;
    Google().ShowInterstitialAds([&] { ++first; });
    Google().RequestInterstitialAds();
    admob.Deliver();
    Google().ShowInterstitialAds([&] { ++second; });
    admob.Deliver();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(GoogleAdsTest, ClicksAreReportedWithTheActiveScenesName) {
    LoadStage(1);
    admob.script.interstitialClicked = true;
    Google().RequestInterstitialAds();
    admob.Deliver();
    Google().ShowInterstitialAds(nullptr);
    admob.Deliver();
    EXPECT_EQ(EventCount("ClickFullBannerAd_GameScene"), 1);
    EXPECT_TRUE(log.Contains("HandleInterstitialLeftApplication event received"));
}

// The first ten reloads come 5 s apart, up to about 50 s, and later ones 10 s apart.
TEST_F(GoogleAdsTest, TheEleventhAndLaterVideoReloadsWaitTenSecondsAndTheWaitNeverGrowsAgain) {
    admob.script.rewardedFills = false;
    Google().RequestRewardBasedVideo();
    std::vector<double> loads{world.time().realtimeSinceStartup};
    int seen = 1;
    for (int frame = 0; frame < static_cast<int>(130 / kFrame); ++frame) {
        admob.Deliver();
        Frames(1);
        const int now = CallCount(admob, "LoadRewardedVideo " + DataManager::AdmobVideo() + " child=1");
        if (now > seen) loads.push_back(world.time().realtimeSinceStartup);
        seen = now;
    }
    // Fourteen loads give thirteen gaps, of which the last three are long, enough to see that the
    // wait stays at 10 s.
    ASSERT_GE(loads.size(), 14u);
    for (size_t i = 1; i < loads.size(); ++i)
        EXPECT_NEAR(loads[i] - loads[i - 1], i <= 10 ? 5 : 10, 2 * kFrame) << "reload " << i;
    EXPECT_FLOAT_EQ(Google().timeRequest, 10);
}

struct CloseCase {
    const char* name;
    platform::AdShowResult outcome;
};

class VideoCloseTest : public GoogleAdsTest, public ::testing::WithParamInterface<CloseCase> {};

// The close event alone does not report the outcome; it is passed on at the end of the frame.
TEST_P(VideoCloseTest, TheOutcomeArrivesAtTheEndOfTheFrameAfterTheCloseAndTheNextVideoLoads) {
    Google().RequestRewardBasedVideo();
    admob.Deliver();
    ASSERT_TRUE(Google().isVideoRewardReady());
    admob.script.rewardedOutcome = GetParam().outcome;
    std::vector<platform::AdShowResult> results;
    Google().ShowRewardBasedVideo([&](platform::AdShowResult r) { results.push_back(r); });
    // Delivers the events without running a frame, unlike the fixture's Deliver, so the state
    // between close and outcome can be checked.
    admob.Deliver();
    EXPECT_TRUE(results.empty()) << "not inside the close event";
    EXPECT_TRUE(log.Contains("HandleRewardBasedVideoClosed event received"));
    Frames(1);
    EXPECT_EQ(results, std::vector{GetParam().outcome});
    EXPECT_FALSE(Google().isReceiveReward) << "cleared for the next video";
    // One load from the request above and one made after the close.
    EXPECT_EQ(CallCount(admob, "LoadRewardedVideo " + DataManager::AdmobVideo() + " child=1"), 2);
    if (GetParam().outcome == platform::AdShowResult::Finished) {
        EXPECT_TRUE(log.Contains("HandleRewardBasedVideoRewarded event received for 1 reward"));
    }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, VideoCloseTest,
                         ::testing::Values(CloseCase{"ClosedBeforeTheReward", platform::AdShowResult::Skipped},
                                           CloseCase{"ClosedAfterTheReward", platform::AdShowResult::Finished}),
                         [](const auto& info) { return std::string(info.param.name); });

// The Failed result comes from within the call itself, with no event delivered and no frame run.
TEST_F(GoogleAdsTest, AVideoAskedForWhileNoneIsLoadedFailsAtOnce) {
    std::vector<platform::AdShowResult> results;
    Google().ShowRewardBasedVideo([&](platform::AdShowResult r) { results.push_back(r); });
    EXPECT_EQ(results, std::vector{platform::AdShowResult::Failed});
    EXPECT_TRUE(log.Contains("Reward based video ad is not ready yet"));
}

// A back-end that reports every close twice.
class StutteringNetwork : public platform::TestAdNetwork {
public:
    void CreateInterstitial(const std::string& unit, platform::AdEvents events) override {
        // Wrapped before the base class receives the events, so its ordinary delivery of a close
        // calls the handler twice.
        events.closed = Twice(events.closed);
        TestAdNetwork::CreateInterstitial(unit, std::move(events));
    }
    void SetRewardedVideoEvents(platform::RewardedVideoEvents events) override {
        events.closed = Twice(events.closed);
        TestAdNetwork::SetRewardedVideoEvents(std::move(events));
    }

private:
    static std::function<void()> Twice(std::function<void()> f) {
        // The handler is copied into the closure, which outlives this call. An empty handler stays
        // harmless, as it is tested before the two calls.
        return [f] {
            if (f) f(), f();
        };
    }
};

TEST_F(GoogleAdsTest, AnActionRunsOncePerShownAdEvenWhenTheNetworkReportsTheCloseTwice) {
    StutteringNetwork stutter;
    // Swapped in before the first request, so both placements register their events with this back
    // end.
    networks.admob = &stutter;
    int closes = 0, outcomes = 0;
    Google().RequestInterstitialAds();
    Google().RequestRewardBasedVideo();
    stutter.Deliver();
    stutter.Deliver();
    Google().ShowInterstitialAds([&] { ++closes; });
    Google().ShowRewardBasedVideo([&](platform::AdShowResult) { ++outcomes; });
    stutter.Deliver();
    // The video's outcome waits for the end of a frame; the second frame gives a repeated one time
    // to appear.
    Frames(2);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(outcomes, 1);
}

}  // namespace
}  // namespace testing_support
