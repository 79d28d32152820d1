// The pacing gate and the network order of the ad facade, on scripted networks.
#include <gtest/gtest.h>

#include "ads/AdFixture.h"
#include "settings/Context.h"
#include "settings/DataManager.h"

namespace testing_support {
namespace {

// Base of the tests below: completions counts the runs of the closure from Completion, which lets
// a test tell an action run at once from one that waits for the ad to close.
class AdControllerTest : public AdFixture {
protected:
    // Loads an AdMob interstitial, then lets real time reach `at` (from 0) in one step.
    void LoadInterstitialAndReach(double at) {
        // The ad is requested and delivered before the clock moves, so a later refusal cannot be
        // blamed on a missing ad.
        Google().RequestInterstitialAds();
        admob.Deliver();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(Google().IsLoadInterstitialLoad());
        // Advances by what is still missing to `at`, so `at` must not lie before the current time.
        clock.Advance(at - world.time().realtimeSinceStartup);
        world.RunFrame();
    }
    int completions = 0;
    std::function<void()> Completion() {
        return [this] { ++completions; };
    }
};

// One moment of asking, in seconds since start-up, and whether the ad may show then.
struct PacingCase {
    const char* name;
    double at;
    bool shows;
};

class PacingTest : public AdControllerTest, public ::testing::WithParamInterface<PacingCase> {};

// The cases put the delay at 5 seconds with its bound included: 4.9 is refused, 5.0 shows. A
// refusal leaves timeStartAds at 0, while a show sets it to the current time.
TEST_P(PacingTest, AnInterstitialShowsOnlyOnceTheDelayHasPassedSinceStartUp) {
    LoadInterstitialAndReach(GetParam().at);
    admob.ClearCalls();
    Ads().ShowInterstitial(Completion());
    EXPECT_EQ(CallCount(admob, "ShowInterstitial"), GetParam().shows ? 1 : 0);
    EXPECT_EQ(completions, GetParam().shows ? 0 : 1) << "refused: the completion runs at once";
    EXPECT_FLOAT_EQ(Context::timeStartAds, GetParam().shows ? static_cast<float>(GetParam().at) : 0.0f);
    if (GetParam().shows) {
        // The close is a queued event, so the completion cannot run before this delivery.
        Deliver();
        EXPECT_EQ(completions, 1) << "runs when the ad closes";
    }
}

INSTANTIATE_TEST_SUITE_P(DelayFullBanner, PacingTest,
                         ::testing::Values(PacingCase{"At4_9s", 4.9, false}, PacingCase{"AtExactly5s", 5.0, true},
                                           PacingCase{"At7s", 7.0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first ad goes out at 6 s, so the next may follow from 11 s. The 4.9 s step stops short of
// that and is refused; the further 0.1 s reaches it.
TEST_F(AdControllerTest, TheIntervalCountsFromTheLastAdHandedToANetwork) {
    LoadInterstitialAndReach(6);
    Ads().ShowInterstitial(nullptr);
    Deliver();  // closed; a new one loads
    admob.Deliver();
    ASSERT_TRUE(Google().IsLoadInterstitialLoad());
    clock.Advance(4.9);
    world.RunFrame();
    Ads().ShowInterstitial(Completion());
    // This one call is the earlier ad's; the refused request added none.
    EXPECT_EQ(CallCount(admob, "ShowInterstitial"), 1);
    EXPECT_EQ(completions, 1);
    clock.Advance(0.1);
    world.RunFrame();
    Ads().ShowInterstitial(nullptr);
    EXPECT_EQ(CallCount(admob, "ShowInterstitial"), 2);
}

TEST_F(AdControllerTest, WithNothingLoadedTheBannerIsHiddenTheClockStaysAndTheNextRequestMayTryAtOnce) {
    // Past the delay, so only the missing ad can be the cause of the refusal.
    clock.Advance(6);
    world.RunFrame();
    log.Clear();
    Ads().ShowInterstitial(Completion());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(log.Contains("Hide Banner"));
    EXPECT_FLOAT_EQ(Context::timeStartAds, 0);
    // No time passes from here on: had the failed attempt restarted the interval, the show below
    // would be refused.
    Google().RequestInterstitialAds();
    admob.Deliver();
    Ads().ShowInterstitial(nullptr);
    EXPECT_EQ(CallCount(admob, "ShowInterstitial"), 1);
}

// The key is written directly through SetInt, which lets one test body serve both switches.
struct SwitchCase {
    const char* name;
    const char* key;
};

class SwitchTest : public AdControllerTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTest, ASwitchAtZeroShowsNothingAndGoesOnAtOnce) {
    // An ad is loaded and the delay has long passed, which leaves the switch as the only reason to
    // refuse.
    LoadInterstitialAndReach(10);
    DataManager::SetInt(GetParam().key, 0);
    log.Clear();
    Ads().ShowInterstitial(Completion());
    EXPECT_EQ(CallCount(admob, "ShowInterstitial"), 0);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(log.Contains("Hide Banner")) << "refused before the banner is touched";
}

INSTANTIATE_TEST_SUITE_P(Settings, SwitchTest,
                         ::testing::Values(SwitchCase{"ShowAd", "ShowAd"}, SwitchCase{"CheckShowAd", "CheckShowAd"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdControllerTest, AdMobEmptyFallsBackToUnityAdsForTheInterstitialWhoseCloseRunsWhateverTheOutcome) {
    // AdMob answers the load with a failure while Unity Ads has its "video" placement ready, so
    // the show has to move on to the second network.
    admob.script.interstitialFills = false;
    unity.script.placementReady["video"] = true;
    unity.script.placementResult["video"] = platform::AdShowResult::Skipped;
    Google().RequestInterstitialAds();
    admob.Deliver();
    clock.Advance(5);
    world.RunFrame();
    Ads().ShowInterstitial(Completion());
    EXPECT_TRUE(unity.LastCallIs("ShowPlacement video"));
    // An ad shown by the second network restarts the interval as well.
    EXPECT_FLOAT_EQ(Context::timeStartAds, 5);
    // The completion waits for the network's result, and then runs even though that result is
    // Skipped.
    EXPECT_EQ(completions, 0);
    unity.Deliver();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(log.Contains("Finish: Skipped"));
}

TEST_F(AdControllerTest, RewardedVideosComeFromAdMobFirstAndUnityAdsSecond) {
    unity.script.placementReady["rewardedVideo"] = true;
    EXPECT_TRUE(Ads().CheckVideoRewardReady()) << "Unity Ads alone";
    std::vector<platform::AdShowResult> results;
    Ads().ShowVideoReward([&](platform::AdShowResult r) { results.push_back(r); });
    EXPECT_TRUE(unity.LastCallIs("ShowPlacement rewardedVideo"));
    unity.Deliver();
    EXPECT_EQ(results, std::vector{platform::AdShowResult::Finished});

    // From here both networks have a video, so the choice shows the order and not mere
    // availability.
    Google().RequestRewardBasedVideo();
    admob.Deliver();
    // Drops the first show's call, so that an empty list proves Unity Ads was not asked again.
    unity.ClearCalls();
    Ads().ShowVideoReward([&](platform::AdShowResult r) { results.push_back(r); });
    EXPECT_TRUE(admob.LastCallIs("ShowRewardedVideo"));
    EXPECT_TRUE(unity.Calls().empty());
}

TEST_F(AdControllerTest, WithoutNetworksNothingIsEverReadyAndEveryCompletionRunsAtOnce) {
    // Takes the service away altogether, unlike the tests above, where a network exists but has no
    // ad.
    world.SetService<platform::AdNetworks>(nullptr);
    Ads().LoadAd();
    // Moves past the delay, so that pacing is not what stops the ad.
    clock.Advance(10);
    world.RunFrame();
    EXPECT_FALSE(Ads().CheckVideoRewardReady());
    Ads().ShowInterstitial(Completion());
    EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace testing_support
