// The revive by video through the real battle scene: the offer when the last life is lost with
// a video ready, the video on a scripted network, its outcomes and messages, and the lost
// battle that must stay lost while enemies fire on.
#include <gtest/gtest.h>

#include "ads/AdFixture.h"
#include "battle/GamePopup.h"
#include "battle/ManagerController.h"
#include "combat/Player.h"
#include "platform/GameObject.h"
#include "platform/ui/UI.h"

namespace testing_support {
namespace {

// Starts from a stage already in play with a video loaded, takes the last life and checks what
// follows. LoseLastLife runs the player's own KillPlayer coroutine, after which the battle either
// opens the revive offer and stops the clock, or is lost and shows game over about three seconds
// later. From the offer, a tap on ButtonVideo, admob.Deliver and one frame bring the video's
// outcome, while ButtonCancel gives up. Deliver both completes a pending load and plays out a
// shown video, so its place among the calls matters.
class ReviveTest : public AdFixture {
protected:
    void SetUp() override {
        LoadStage(1);
        StartPlay();
        Google().RequestRewardBasedVideo();
        admob.Deliver();
    }
    GamePopup* Popups() const { return Battle()->GamePopup.Get(); }
    // activeSelf ignores parents, so both flags are needed: the inner popup's own flag doesn't
    // tell whether its holder is hidden.
    bool OfferShown() const { return Popups()->gameObject().activeSelf() && Popups()->VideoAdsPopup->activeSelf(); }
    bool GameOverShown() const { return Popups()->gameObject().activeSelf() && Popups()->GameoverPopup->activeSelf(); }
    // The last life is hit.
    void LoseLastLife() {
        Tank()->Life = 1;
        Tank()->DisableProtect();
        Tank()->StartCoroutine(Tank()->KillPlayer());
        Frames(3);
    }
    // The message of the confirmation popup on show, or "".
    std::string Notice() const {
        // activeInHierarchy counts hidden parents too, so text left in a closed popup reads as no
        // message.
        auto* o = world.Find("textMessage");
        auto* t = o && o->activeInHierarchy() ? o->GetComponent<platform::Text>() : nullptr;
        return t ? t->text : "";
    }
};

TEST_F(ReviveTest, AWatchedVideoRevivesWithOneLifeAndASecondLossGoesStraightToGameOver) {
    LoseLastLife();
    ASSERT_TRUE(OfferShown());
    EXPECT_EQ(world.TimeScale(), 0);
    ASSERT_TRUE(Tap("ButtonVideo"));
    EXPECT_FALSE(ManagerController::CanshowAds);
    EXPECT_TRUE(OfferShown()) << "open while the video runs";
    admob.Deliver();
    Frames(1);
    EXPECT_TRUE(log.Contains("End of video"));
    EXPECT_FALSE(Popups()->gameObject().activeSelf());
    EXPECT_EQ(Tank()->Life, 1);
    EXPECT_TRUE(Tank()->gameObject().activeSelf());
    EXPECT_EQ(world.TimeScale(), 1);

    admob.Deliver();  // the next video is ready: the offer is still not made again
    // Rules out a missing video as the reason why no second offer comes.
    ASSERT_TRUE(Ads().CheckVideoRewardReady());
    LoseLastLife();
    EXPECT_FALSE(OfferShown());
    EXPECT_EQ(Battle()->GameState, BattleState::Lost);
    // Together with the 3 frames in LoseLastLife (0.05 s), this is at most 2.95 s after the loss;
    // the next 0.2 s crosses the 3 s mark.
    Seconds(2.9);
    EXPECT_FALSE(GameOverShown());
    Seconds(0.2);
    EXPECT_TRUE(GameOverShown()) << "3 s after the loss";
}

struct FailCase {
    const char* name;
    bool offline;
    bool videoGone;
    platform::AdShowResult outcome;
    const char* line;
    const char* message;
};

class ReviveFailTest : public ReviveTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(ReviveFailTest, AFailedRequestShowsItsNoticeAndLeavesTheOfferOpen) {
    LoseLastLife();
    ASSERT_TRUE(OfferShown());
    // Changed only once the offer is open, so the connection is lost between the offer and the
    // tap.
    os.script.networkReachable = !GetParam().offline;
    admob.script.rewardedOutcome = GetParam().outcome;
    ASSERT_TRUE(Tap("ButtonVideo"));
    admob.Deliver();
    Frames(1);
    if (GetParam().videoGone) {  // the first one was skipped; accepting again finds none loaded
        // No Deliver has run since the first video closed, so its replacement isn't loaded yet.
        // The first notice is already in the log, and Notice() must now show the second.
        ASSERT_TRUE(Tap("ButtonVideo"));
        Frames(1);
    }
    EXPECT_TRUE(log.Contains(GetParam().line));
    EXPECT_EQ(Notice(), GetParam().message);
    EXPECT_FALSE(log.Contains("End of video"));
    EXPECT_TRUE(OfferShown());
    EXPECT_EQ(world.TimeScale(), 0);
    EXPECT_EQ(Tank()->Life, 0);
    EXPECT_FALSE(ManagerController::CanshowAds);
}

// Offline keeps the outcome at Finished, so only the lost connection can account for its failure.
INSTANTIATE_TEST_SUITE_P(Outcomes, ReviveFailTest,
                         ::testing::Values(FailCase{"ClosedEarly", false, false, platform::AdShowResult::Skipped,
                                                    "NOtice: you have to watch until ending video",
                                                    "you have to watch until ending video"},
                                           FailCase{"Offline", true, false, platform::AdShowResult::Finished,
                                                    "Notice: No internet connection. Connect and try again!",
                                                    "No internet connection. Connect and try again!"},
                                           FailCase{"NoVideoLeft", false, true, platform::AdShowResult::Skipped,
                                                    "Notice: Video not available now. Wait a second and Try again!",
                                                    "Video not available now. Wait a second and Try again!"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReviveTest, DecliningOpensGameOverWithTheGameStopped) {
    LoseLastLife();
    ASSERT_TRUE(Tap("ButtonCancel"));
    // Checked straight after the tap with no frame run, so declining skips the three-second wait
    // of a lost battle.
    EXPECT_TRUE(GameOverShown());
    EXPECT_EQ(world.TimeScale(), 0);
}

TEST_F(ReviveTest, WithoutAVideoReadyTheLastLifeEndsTheBattle) {
    Google().ShowRewardBasedVideo(nullptr);  // the only video is used up
    // Set before Deliver, so the network has no new video to give once the loaded one is used up.
    admob.script.rewardedFills = false;
    admob.Deliver();
    Frames(1);
    ASSERT_FALSE(Ads().CheckVideoRewardReady());
    LoseLastLife();
    EXPECT_FALSE(OfferShown());
    EXPECT_EQ(Battle()->GameState, BattleState::Lost);
}

TEST_F(ReviveTest, HitsAfterTheCastleFellNeitherOpenTheOfferNorStopTheGameOverWait) {
    Battle()->GameOver();  // the castle was hit
    Tank()->Life = 1;
    Tank()->DisableProtect();
    // An offer opened by one of these hits would set the time scale to 0 and freeze the game over
    // wait already under way.
    for (int i = 0; i < 3; ++i) {
        Tank()->StartCoroutine(Tank()->KillPlayer());
        Frames(10);
    }
    EXPECT_FALSE(OfferShown());
    EXPECT_EQ(world.TimeScale(), 1);
    EXPECT_EQ(Tank()->Life, 1) << "a lost battle takes no more lives";
    // The hits took 30 frames, about 0.5 s, so some 2.5 s of the wait remain, well inside the
    // limit.
    ASSERT_TRUE(RunUntil([&] { return GameOverShown(); }, 3.5));
    EXPECT_FALSE(Popups()->VideoAdsPopup->activeSelf());
}

}  // namespace
}  // namespace testing_support
