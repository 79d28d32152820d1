// Whole headless runs with the desktop ad networks, read back from their traces: the revive by
// video and its failures, pacing across two pauses, and two boost draws.
//
// Timeline of a battle here: buttonStart at 1 s, the tank out at 2.5 s with a 5 s shield, play
// from 3.5 s; ads load 1 s after the start and videos last 5 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameRun.h"

namespace {

using nlohmann::json;

class AdRun : public testing_support::GameRunTest {
protected:
    AdRun() : GameRunTest("ironmoor-adrun-") {}

    // One run a test, of stage 1, ending of itself.
    void Run(const std::string& args, const std::string& script) {
        trace = GameRunTest::Run("--stage 1 --snapshot-every 0.25 " + args, script);
        EXPECT_EQ(exitCode, 0) << args;
    }
    std::vector<double> Times(const std::string& kind, const std::string& field, const std::string& value) const {
        std::vector<double> out;
        for (auto& l : trace)
            if (l["kind"] == kind && l[field] == value) out.push_back(l["rt"].get<double>());
        return out;
    }
    std::vector<double> Logs(const std::string& text) const { return Times("log", "text", text); }
    // The last state snapshot at or before real time rt.
    json StateAt(double rt) const {
        json last;
        for (auto& l : trace)
            if (l["kind"] == "state" && l["rt"].get<double>() <= rt + 1e-6) last = l;
        return last;
    }
    std::vector<json> trace;
};

// Two hits take both lives (the second once the respawn shield is down); the video is accepted.
constexpr const char* kLoseBothLives =
    "{\"t\": 1.0, \"tap\": \"buttonStart\"}\n"
    "{\"t\": 8.0, \"hit\": \"player\"}\n"
    "{\"t\": 14.5, \"hit\": \"player\"}\n"
    "{\"t\": 15.5, \"tap\": \"ButtonVideo\"}\n";

TEST_F(AdRun, AWatchedVideoRevivesAndASecondLossGoesStraightToGameOver) {
    Run("--ads fill --quit-after 31", std::string(kLoseBothLives) + "{\"t\": 26.0, \"hit\": \"player\"}\n");
    auto offer = StateAt(15.0);
    EXPECT_EQ(offer["Life"], 0);
    EXPECT_EQ(offer["timeScale"], 0) << "the revive offer stops the game";
    EXPECT_EQ(StateAt(17.0)["ad"], "video");
    auto end = Logs("End of video");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_NEAR(end[0], 15.5 + 5, 0.1);
    auto revived = StateAt(21.0);
    EXPECT_EQ(revived["Life"], 1);
    EXPECT_EQ(revived["timeScale"], 1);
    EXPECT_EQ(revived["GameState"], 0);

    EXPECT_EQ(StateAt(26.5)["GameState"], 2) << "no second offer";
    auto popup = Logs("Score: 0, HighScore: 0 ");
    ASSERT_EQ(popup.size(), 1u);
    EXPECT_NEAR(popup[0], 26.0 + 3, 0.1) << "the game-over popup 3 s later";
}

TEST_F(AdRun, ClosingTheVideoEarlyLeavesTheOfferOpen) {
    Run("--ads fill --quit-after 24", std::string(kLoseBothLives) + "{\"t\": 17.0, \"tap\": \"AdClose\"}\n");
    EXPECT_EQ(Logs("NOtice: you have to watch until ending video").size(), 1u);
    EXPECT_TRUE(Logs("End of video").empty());
    auto after = StateAt(23.0);
    EXPECT_EQ(after["Life"], 0);
    EXPECT_EQ(after["timeScale"], 0);
    EXPECT_EQ(after["GameState"], 0);
    EXPECT_EQ(after["ad"], "none");
}

TEST_F(AdRun, OfflineTheVideoIsRefusedWithItsNotice) {
    Run("--ads fill --offline --quit-after 18", kLoseBothLives);
    EXPECT_EQ(Logs("Notice: No internet connection. Connect and try again!").size(), 1u);
    EXPECT_EQ(StateAt(17.5)["ad"], "none");
    EXPECT_EQ(StateAt(17.5)["timeScale"], 0);
}

TEST_F(AdRun, WithoutAdsTheLastLifeEndsTheBattleAsBefore) {
    Run("--ads none --quit-after 19", kLoseBothLives);
    EXPECT_EQ(StateAt(15.0)["GameState"], 2);
    EXPECT_EQ(StateAt(15.0)["timeScale"], 1);
    auto popup = Logs("Score: 0, HighScore: 0 ");
    ASSERT_EQ(popup.size(), 1u);
    EXPECT_NEAR(popup[0], 14.5 + 3, 0.1);
}

TEST_F(AdRun, TwoPausesWithinTheDelayShowOneInterstitial) {
    Run("--ads fill --quit-after 11",
        "{\"t\": 1.0, \"tap\": \"buttonStart\"}\n"
        "{\"t\": 6.0, \"tap\": \"ButtonPause\"}\n"
        "{\"t\": 7.2, \"tap\": \"AdClose\"}\n"
        "{\"t\": 7.5, \"tap\": \"ButtonResume\"}\n"
        "{\"t\": 9.0, \"tap\": \"ButtonPause\"}\n");
    EXPECT_EQ(StateAt(6.5)["ad"], "interstitial");
    EXPECT_EQ(StateAt(9.5)["ad"], "none");
    EXPECT_EQ(Times("event", "name", "ShowFullBanner_GameScene").size(), 1u);
    EXPECT_EQ(Logs("HandleInterstitialLoaded event received").size(), 2u) << "the closed one was replaced";
}

TEST_F(AdRun, TwoBoostDrawsWinTwoItemsThatAreBothActiveWhenTheDoorsOpen) {
    Run("--ads fill --quit-after 22",
        "{\"t\": 1.5, \"tap\": \"buttonRandom\"}\n"
        "{\"t\": 9.0, \"tap\": \"buttonRandom\"}\n"
        "{\"t\": 16.5, \"tap\": \"buttonStart\"}\n");
    EXPECT_EQ(StateAt(1.4)["boostCount"], "(2/2)");
    EXPECT_EQ(StateAt(7.0)["boostCount"], "(1/2)");
    EXPECT_EQ(StateAt(14.5)["boostCount"], "(0/2)");
    auto boosts = StateAt(16.4)["boosts"];  // the second arrow run ends by 14 + 1.9 s
    ASSERT_EQ(boosts.size(), 2u);
    EXPECT_NE(boosts[0], boosts[1]);
    auto open = Logs("Hide Banner");
    ASSERT_FALSE(open.empty());
    EXPECT_NEAR(open.back(), 16.5 + 2.5, 0.1) << "the doors open";
    auto play = StateAt(19.5);
    EXPECT_EQ(play["GameState"], 0);
    for (int kind : boosts) {
        switch (kind) {
            case 0: EXPECT_EQ(play["Life"], 3) << "extra life"; break;
            case 1: EXPECT_GE(play["tankLevel"].get<int>(), 2) << "level up"; break;
            case 2: EXPECT_EQ(play["fortified"], true) << "steel ring"; break;
            case 3: EXPECT_EQ(play["hasGun"], true) << "gun"; break;
            case 4: EXPECT_EQ(play["shield"], true) << "shield"; break;
            default: ADD_FAILURE() << "unexpected boost kind " << kind;
        }
    }
}

}  // namespace

namespace {

// The bot waits for an interstitial's close control and closes it before it taps the popup
// beneath: a long run of its play shows ads and never clicks one.
TEST_F(AdRun, TheBotClosesEveryAdAndNeverClicksOne) {
    Run("--autoplay --seed 1 --quit-after 400", "");
    int shown = 0, clicked = 0;
    for (auto& l : trace) {
        if (l["kind"] != "event") continue;
        const std::string name = l["name"];
        shown += name.rfind("ShowFullBanner_", 0) == 0;
        clicked += name.rfind("ClickFullBannerAd_", 0) == 0;
    }
    EXPECT_GT(shown, 0) << "the run met interstitials";
    EXPECT_EQ(clicked, 0);
}

}  // namespace
