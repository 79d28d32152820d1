// The popup layer: which popup is on show, the slide-in on real time, and the outcome popups'
// timing and high-score check.
#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "battle/GamePopupFixture.h"
#include "platform/Log.h"
#include "settings/DataManager.h"
#include "support/PixelArtScale.h"

namespace testing_support {
namespace {

using GamePopupTest = PopupFixture;

// Uses LoadStage alone, as the state before the doors open is what counts. The hidden layer is
// still reachable through the battle's reference to it, and no popup is current until one has been
// opened.
TEST_F(GamePopupTest, TheLayerIsHiddenWhenTheBattleWakes) {
    LoadStage(1);
    Frames(1);
    ASSERT_NE(Popups(), nullptr);
    EXPECT_FALSE(LayerShown());
    EXPECT_EQ(Popups()->CurrentPopup, nullptr);
}

TEST_F(GamePopupTest, PauseSlidesInOnRealTimeWhileGameTimeStandsStill) {
    Play(1);
    ASSERT_TRUE(Tap("ButtonPause"));
    EXPECT_EQ(world.TimeScale(), 0);
    EXPECT_TRUE(LayerShown());
    EXPECT_TRUE(Shown(Popups()->PausePopup));
    // Read before a frame has run: opening the popup must itself put the container at the start of
    // the slide.
    EXPECT_FLOAT_EQ(ContainerY(), GamePopup::kSlideFromY);

    double gameTime = world.time().time;
    Frames(9);  // 0.15 s: on its way, past its rest point (out-back overshoot)
    EXPECT_LT(ContainerY(), GamePopup::kSlideFromY);
    // Nineteen frames in all, about 0.32 s, by which time the slide must have ended exactly at
    // rest.
    Frames(10);
    EXPECT_FLOAT_EQ(ContainerY(), 0);
    // Exact equality is right here: at time scale 0 no frame may add anything to game time.
    EXPECT_EQ(world.time().time, gameTime);
}

// The first slide has half a second to finish and leaves the container at 0. Finding it at
// kSlideFromY after the second pause therefore shows a new slide and not the old position.
TEST_F(GamePopupTest, PausingAgainAfterResumeShowsTheSamePopupAndSlidesAgain) {
    Play(1);
    ASSERT_TRUE(Tap("ButtonPause"));
    Seconds(0.5);
    ASSERT_TRUE(Tap("ButtonResume"));
    EXPECT_FALSE(LayerShown());
    EXPECT_EQ(world.TimeScale(), 1);
    // The popup shown last is kept through the hide.
    EXPECT_EQ(Popups()->CurrentPopup, Popups()->PausePopup);

    ASSERT_TRUE(Tap("ButtonPause"));
    EXPECT_TRUE(LayerShown());
    EXPECT_TRUE(Shown(Popups()->PausePopup));
    EXPECT_FLOAT_EQ(ContainerY(), GamePopup::kSlideFromY);
    // Longer than the roughly 0.32 s within which the slide is known to end.
    Seconds(0.4);
    EXPECT_FLOAT_EQ(ContainerY(), 0);
}

// Goes from one popup to the next without a resume, so ShowVideo() itself has to hide the pause
// popup.
TEST_F(GamePopupTest, OpeningAPopupHidesTheOneShownBefore) {
    Play(1);
    auto* popups = Popups();
    popups->ShowPause();
    popups->ShowVideo();
    EXPECT_FALSE(Shown(popups->PausePopup));
    EXPECT_TRUE(Shown(popups->VideoAdsPopup));
    EXPECT_EQ(popups->CurrentPopup, popups->VideoAdsPopup);
    int shown = 0;
    // Adds up all four popups, which also catches one that was left open without being the current
    // one.
    for (auto* p : {&popups->PausePopup, &popups->GameoverPopup, &popups->WinPopup, &popups->VideoAdsPopup})
        shown += Shown(*p);
    EXPECT_EQ(shown, 1);
}

// The two waits bracket the delay: nothing at 2.9 s, the popup at 3.1 s. The log shows the high
// score from before the check, 0, and since 700 beats it, 700 is what ends up stored.
TEST_F(GamePopupTest, TheGameOverPopupOpensThreeSecondsAfterTheLossAndChecksTheHighScore) {
    Play(1);
    ManagerController::SetScore(700);
    // Must be in place before the popup opens, because the score line is logged at that moment.
    platform::LogCapture log;
    Battle()->GameOver();
    Seconds(2.9);
    EXPECT_FALSE(LayerShown());
    Seconds(0.2);
    EXPECT_TRUE(Shown(Popups()->GameoverPopup));
    EXPECT_TRUE(log.Contains("Score: 700, HighScore: 0 "));
    EXPECT_EQ(DataManager::GetInt("HighScore"), 700);
}

// The same bracket as for the loss, 2.9 s and then 3.1 s, this time through LevelComplete().
TEST_F(GamePopupTest, TheWinPopupOpensThreeSecondsAfterTheWin) {
    Play(1);
    Battle()->LevelComplete();
    Seconds(2.9);
    EXPECT_FALSE(LayerShown());
    Seconds(0.2);
    EXPECT_TRUE(Shown(Popups()->WinPopup));
    EXPECT_EQ(Popups()->CurrentPopup, Popups()->WinPopup);
}

TEST_F(GamePopupTest, EveryPopupCarriesItsButtons) {
    Play(1);
    auto* popups = Popups();
    struct Case {
        platform::GameObject* popup;
        std::vector<const char*> buttons;
    } cases[] = {
        {popups->PausePopup.Get(), {"ButtonResume", "ButtonRestart", "ButtonSelectBattle"}},
        {popups->GameoverPopup.Get(), {"ButtonRestart", "ButtonSelectBattle"}},
        {popups->WinPopup.Get(), {"ButtonNext", "ButtonRestart", "ButtonSelectBattle"}},
        {popups->VideoAdsPopup.Get(), {"ButtonVideo", "ButtonCancel"}},
    };
    for (auto& c : cases) {
        ASSERT_NE(c.popup, nullptr);
        SCOPED_TRACE(c.popup->name);
        for (auto* name : c.buttons) {
            // Searched from the popup and not from the world: ButtonRestart and ButtonSelectBattle
            // exist in three popups, and a search by name alone could find another popup's button.
            auto* child = c.popup->FindChild(name);
            ASSERT_NE(child, nullptr) << name;
            EXPECT_NE(child->GetComponent<platform::Button>(), nullptr) << name;
        }
    }
}

// With pacing open and nothing loaded, a paced interstitial request shows up as the banner
// being hidden; the revive offer asks for none.
TEST_F(GamePopupTest, PauseGameOverAndWinAskForAPacedInterstitialTheReviveOfferDoesNot) {
    // The stage is started before pacing is opened, so the settings below take effect just for the
    // popups opened by the table.
    Play(1);
    DataManager::SetShowAd(1);
    DataManager::SetCheckShowAd(1);
    DataManager::SetDelayFullBanner(0);
    struct Case {
        const char* name;
        // Takes the popup layer as an argument, so the rows can be written without a battle at
        // hand and run in order on the same one.
        std::function<void(GamePopup&)> open;
        int requests;
    } cases[] = {{"pause", [](GamePopup& p) { p.ShowPause(); }, 1},
                 {"pause again", [](GamePopup& p) { p.ShowPause(); }, 1},
                 {"pause for a lost focus", [](GamePopup& p) { p.ShowPause(false); }, 0},
                 {"game over", [](GamePopup& p) { p.ShowGameover(); }, 1},
                 {"win", [](GamePopup& p) { p.ShowWin(); }, 1},
                 {"revive offer", [](GamePopup& p) { p.ShowVideo(); }, 0}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each row, so requests do not add up. The "pause again" row can then
        // show that reopening the popup already on show asks once more.
        platform::LogCapture log;
        c.open(*Popups());
        EXPECT_EQ(log.Count("Hide Banner"), c.requests);
    }
}

// No popup is opened first; the walk starts at the layer's own object, which is hidden at this
// point.
TEST_F(GamePopupTest, ThePopupsDrawTheirPixelArtAtWholeNumberScale) {
    Play(1);
    std::vector<std::string> offScale;
    CollectOffScale(Popups()->gameObject(), ShippedAtlas(), offScale);
    EXPECT_TRUE(offScale.empty()) << ::testing::PrintToString(offScale);
}

}  // namespace
}  // namespace testing_support
