/*
 * Checks an ad network whose outcomes are scripted and whose events wait in a queue. Load and show
 * calls only record themselves and queue events; the handlers run when the test calls Deliver.
 * This makes the order of events exact, and lets the tests cover handlers that destroy or create
 * ads while a delivery is under way.
 */
#include "platform/services/TestAdNetwork.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(TestAdNetwork, LoadsFinishOnlyWhenDeliveredAndFollowTheScript) {
    TestAdNetwork network;
    std::vector<std::string> events;
    network.CreateBanner("banner-unit", BannerPosition::Bottom,
                         {.loaded = [&] { events.push_back("loaded"); },
                          .failedToLoad = [&](const std::string& m) { events.push_back("failed " + m); }});
    network.script.bannerFills = false;
    network.script.failMessage = "No fill";
    network.LoadBanner({.childDirected = true});
    EXPECT_TRUE(events.empty());
    // Deliver returns how many events it handed out, here the single failed load.
    EXPECT_EQ(network.Deliver(), 1);
    EXPECT_EQ(events, std::vector<std::string>{"failed No fill"});
    EXPECT_FALSE(network.IsBannerLoaded());

    network.script.bannerFills = true;
    // The banner survives its failed load and can be loaded again without being created anew.
    network.LoadBanner({});
    network.Deliver();
    EXPECT_EQ(events.back(), "loaded");
    EXPECT_TRUE(network.IsBannerVisible());
    network.HideBanner();
    EXPECT_FALSE(network.IsBannerVisible());
    // Hiding changes only visibility; the banner stays loaded.
    EXPECT_TRUE(network.IsBannerLoaded());
    // The log holds the calls made on the network, not the events it sent, and gives the child
    // flag of each load.
    EXPECT_EQ(network.Calls(), (std::vector<std::string>{"CreateBanner banner-unit Bottom", "LoadBanner child=1",
                                                         "LoadBanner child=0", "HideBanner"}));
}

TEST(TestAdNetwork, EventsOfADestroyedBannerNeverArriveAndAHandlerMayDestroyIt) {
    TestAdNetwork network;
    int failures = 0;
    network.script.bannerFills = false;
    // The retry pattern of the ad placements: destroy the failed banner from its own handler.
    network.CreateBanner("unit", BannerPosition::Bottom, {.failedToLoad = [&](const std::string&) {
                             ++failures;
                             network.DestroyBanner();
                         }});
    network.LoadBanner({});
    // Two failures are now queued. The handler of the first destroys the banner, so the second
    // must be dropped in the middle of the delivery, leaving a count of 1.
    network.LoadBanner({});
    network.Deliver();
    EXPECT_EQ(failures, 1);

    bool stale = false;
    network.CreateBanner("old", BannerPosition::Top, {.failedToLoad = [&](const std::string&) { stale = true; }});
    network.LoadBanner({});
    // Creating a banner replaces the one before it, so the failure still queued for "old" must not
    // reach its handler.
    network.CreateBanner("new", BannerPosition::Top, {});
    network.Deliver();
    EXPECT_FALSE(stale);
}

TEST(TestAdNetwork, AClosedInterstitialMayLoadTheNextOneWhichArrivesOnTheNextDelivery) {
    TestAdNetwork network;
    std::vector<std::string> events;
    // A named std::function lets the closed handler call the very function that set it up.
    std::function<void()> request = [&] {
        network.CreateInterstitial("full", {.loaded = [&] { events.push_back("loaded"); },
                                            .opened = [&] { events.push_back("opened"); },
                                            .closed =
                                                [&] {
                                                    events.push_back("closed");
                                                    // This destroys the interstitial whose handler is
                                                    // still running, and the next line installs new
                                                    // handlers. The delivery has to cope with both.
                                                    network.DestroyInterstitial();
                                                    request();
                                                },
                                            .leftApplication = [&] { events.push_back("left"); }});
        network.LoadInterstitial({});
    };
    request();
    network.ShowInterstitial();  // not loaded yet: recorded, nothing shown
    network.Deliver();
    ASSERT_TRUE(network.IsInterstitialLoaded());
    network.script.interstitialClicked = true;
    network.ShowInterstitial();
    // Showing uses up the loaded ad at once, before the opened event has been delivered.
    EXPECT_FALSE(network.IsInterstitialLoaded());
    network.Deliver();
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opened", "left", "closed"}));
    // The closed handler has asked for the next ad, but its loaded event was queued during this
    // delivery and waits for the next one.
    EXPECT_FALSE(network.IsInterstitialLoaded());
    network.Deliver();
    EXPECT_TRUE(network.IsInterstitialLoaded());
}

TEST(TestAdNetwork, ARewardedVideoRewardsOnlyWhenFinished) {
    // Each outcome gets a fresh network, so no event or loaded video carries over.
    for (AdShowResult outcome : {AdShowResult::Finished, AdShowResult::Skipped}) {
        TestAdNetwork network;
        std::vector<std::string> events;
        network.SetRewardedVideoEvents({.opened = [&] { events.push_back("opened"); },
                                        .started = [&] { events.push_back("started"); },
                                        .rewarded =
                                            [&](double amount, const std::string& type) {
                                                // The cast to int makes the text "1", where
                                                // std::to_string of the double would give
                                                // "1.000000".
                                                events.push_back("rewarded " + std::to_string(int(amount)) + " " +
                                                                 type);
                                            },
                                        .closed = [&] { events.push_back("closed"); }});
        network.LoadRewardedVideo({}, "video-unit");
        network.Deliver();
        ASSERT_TRUE(network.IsRewardedVideoLoaded());
        network.script.rewardedOutcome = outcome;
        network.ShowRewardedVideo();
        network.Deliver();
        // The video is used up whether it was finished or skipped; only the rewarded event depends
        // on the outcome.
        EXPECT_FALSE(network.IsRewardedVideoLoaded());
        if (outcome == AdShowResult::Finished)
            EXPECT_EQ(events, (std::vector<std::string>{"opened", "started", "rewarded 1 reward", "closed"}));
        else
            EXPECT_EQ(events, (std::vector<std::string>{"opened", "started", "closed"}));
    }
}

TEST(TestAdNetwork, PlacementsAnswerTheirScriptedReadinessAndResult) {
    TestAdNetwork network;
    std::vector<AdShowResult> results;
    auto record = [&](AdShowResult r) { results.push_back(r); };
    EXPECT_FALSE(network.IsPlacementReady("video"));
    // A placement the script does not mention is not ready. Showing it returns false and queues no
    // result, which the single entry in results confirms at the end.
    EXPECT_FALSE(network.ShowPlacement("video", record));
    network.script.placementReady["rewardedVideo"] = true;
    network.script.placementResult["rewardedVideo"] = AdShowResult::Skipped;
    EXPECT_TRUE(network.ShowPlacement("rewardedVideo", record));
    // A true return means only that the show was accepted; its result waits for Deliver.
    EXPECT_TRUE(results.empty());
    network.Deliver();
    EXPECT_EQ(results, std::vector<AdShowResult>{AdShowResult::Skipped});
    EXPECT_STREQ(AdShowResultName(results[0]), "Skipped");
}

}  // namespace
}  // namespace platform
