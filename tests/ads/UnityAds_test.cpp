// The second network's placements: initialisation per instance, the skippable video as
// interstitial, the rewarded video's state mapping and log lines.
#include <gtest/gtest.h>

#include "ads/AdFixture.h"
#include "settings/DataManager.h"

namespace testing_support {
namespace {

// Drives the object behind Unity() with a scripted ad network. The tests that show videos set in
// script which placement is ready and how it ends, ask for the video, and call Deliver() to let
// the network report back. The outcome is then read from counters raised in the callbacks and from
// the captured log. Objects belong to a scene, so LoadStage is how a test gets rid of one.
class UnityAdsTest : public AdFixture {};

TEST_F(UnityAdsTest, EveryInstanceMadeInitialisesTheNetworkWithTheStoredGameId) {
    DataManager::SetUnityID("1234567");
    Unity();
    EXPECT_EQ(CallCount(unity, "Initialize 1234567"), 1);
    Unity();
    EXPECT_EQ(CallCount(unity, "Initialize 1234567"), 1) << "found, not made again";
    LoadStage(1);
    Unity();
    EXPECT_EQ(CallCount(unity, "Initialize 1234567"), 2) << "the object does not survive the scene load";
}

TEST_F(UnityAdsTest, TheSkippableVideoRunsItsActionWhateverTheOutcomeAndHidesTheBannerFirst) {
    unity.script.placementReady["video"] = true;
    for (auto outcome :
         {platform::AdShowResult::Failed, platform::AdShowResult::Skipped, platform::AdShowResult::Finished}) {
        unity.script.placementResult["video"] = outcome;
        int closed = 0;
        // Without this, the lines logged for the previous outcome would satisfy the checks of this
        // round.
        log.Clear();
        Unity().ShowVideoAds([&] { ++closed; });
        // Checked before Deliver(), so the banner must go when the video is asked for, not when it
        // ends.
        EXPECT_TRUE(log.Contains("Hide Banner"));
        unity.Deliver();
        EXPECT_EQ(closed, 1);
        EXPECT_TRUE(log.Contains(std::string("Finish: ") + platform::AdShowResultName(outcome)));
    }
}

TEST_F(UnityAdsTest, APlacementWithoutContentShowsNothingAndRunsNothing) {
    int closed = 0, results = 0;
    Unity().ShowVideoAds([&] { ++closed; });
    Unity().ShowVideoRewardAd([&](platform::AdShowResult) { ++results; });
    unity.Deliver();
    EXPECT_EQ(closed + results, 0);
    // Shows that the request was really made, so the zero above is not that of a call that did
    // nothing.
    EXPECT_TRUE(log.Contains("Show Video"));
}

// One row of the mapping: state is what the network reports, result is what the caller's callback
// receives. They differ only in the "Unknown" row, where the value 9 reaches the caller as Failed.
struct StateCase {
    const char* name;
    platform::AdShowResult state;
    platform::LogLevel level;
    const char* line;
    platform::AdShowResult result;
};

class RewardedStateTest : public UnityAdsTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(RewardedStateTest, TheFinishStateIsLoggedAndMapped) {
    unity.script.placementReady["rewardedVideo"] = true;
    unity.script.placementResult["rewardedVideo"] = GetParam().state;
    std::vector<platform::AdShowResult> results;
    Unity().ShowVideoRewardAd([&](platform::AdShowResult r) { results.push_back(r); });
    unity.Deliver();
    // Comparing the whole vector checks the value and also that the callback ran exactly once.
    EXPECT_EQ(results, std::vector{GetParam().result});
    bool found = false;
    // Text and level have to match on the same log line.
    for (auto& l : log.Lines()) found |= l.text == GetParam().line && l.level == GetParam().level;
    EXPECT_TRUE(found) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    States, RewardedStateTest,
    ::testing::Values(StateCase{"Failed", platform::AdShowResult::Failed, platform::LogLevel::Error,
                                "Video failed to show", platform::AdShowResult::Failed},
                      StateCase{"Skipped", platform::AdShowResult::Skipped, platform::LogLevel::Warning,
                                "The player skipped the video - DO NOT REWARD!", platform::AdShowResult::Skipped},
                      StateCase{"Finished", platform::AdShowResult::Finished, platform::LogLevel::Info, "Reward",
                                platform::AdShowResult::Finished},
                      StateCase{"Unknown", static_cast<platform::AdShowResult>(9), platform::LogLevel::Info, "Unknown",
                                platform::AdShowResult::Failed}),
    [](const auto& info) { return std::string(info.param.name); });

// A back-end that calls a finish handler twice.
class DoubleFinishNetwork : public platform::TestAdNetwork {
public:
    bool ShowPlacement(const std::string& placement, std::function<void(platform::AdShowResult)> finished) override {
        // The handler is captured by copy because the wrapper may run long after this call has
        // returned.
        return TestAdNetwork::ShowPlacement(placement, [finished](platform::AdShowResult r) {
            finished(r);
            finished(r);
        });
    }
};

TEST_F(UnityAdsTest, AFinishReportedTwiceRunsTheActionOnceAndNeverOnAGoneObject) {
    DoubleFinishNetwork twice;
    networks.unity = &twice;
    twice.script.placementReady["rewardedVideo"] = true;
    int results = 0;
    Unity().ShowVideoRewardAd([&](platform::AdShowResult) { ++results; });
    twice.Deliver();
    EXPECT_EQ(results, 1);

    // The count goes on from 1, so a single late call after the scene load would make it 2.
    Unity().ShowVideoRewardAd([&](platform::AdShowResult) { ++results; });
    LoadStage(1);  // the placement object goes with the scene it was made in
    twice.Deliver();
    EXPECT_EQ(results, 1);
}

}  // namespace
}  // namespace testing_support
