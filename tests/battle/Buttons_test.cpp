// The buttons of the popups and of the battle screen: what each does to Score, CanshowAds,
// currentLevel, the stored "State", the time scale, the sound switch and the scene loaded.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "battle/GamePopupFixture.h"
#include "combat/Player.h"
#include "frontend/ConfirmPopup.h"
#include "frontend/SoundController.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "platform/ui/UI.h"
#include "settings/Context.h"
#include "settings/DataManager.h"

namespace testing_support {
namespace {

using ButtonsTest = PopupFixture;

// The route to the popup whose button is tapped. The switch in the test body turns it into Win(),
// Lose() or a tap on ButtonPause.
enum class Outcome { Win, Loss, Pause };

// One row of the table below, filled by position, so the field order here and in the rows must
// change together. In "NextWithState98", 5 and 98 are the level and stored "State" before the tap;
// 1500, 6 and 99 are the score, level and "State" after it.
struct LeaveCase {
    const char* name;
    Outcome outcome;
    const char* button;
    int level, state;
    // Expected after the tap:
    const char* scene;
    // Compared for every button, including those that must leave the values alone: the restart
    // rows repeat 5 and 10 to show that neither moved.
    int score, levelAfter, stateAfter;
};
// googletest finds this through the namespace of LeaveCase, so it has to stay beside the struct.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

// Every leaving button sets CanshowAds again; only Next keeps the score.
const LeaveCase kLeaveCases[] = {
    {"RestartAfterLoss", Outcome::Loss, "ButtonRestart", 5, 10, "GameScene", 0, 5, 10},
    {"RestartFromPause", Outcome::Pause, "ButtonRestart", 5, 10, "GameScene", 0, 5, 10},
    {"SelectBattleAfterLoss", Outcome::Loss, "ButtonSelectBattle", 5, 10, "State", 0, 5, 10},
    {"SelectBattleAfterWin", Outcome::Win, "ButtonSelectBattle", 5, 10, "State", 0, 5, 10},
    {"NextKeepsTheScore", Outcome::Win, "ButtonNext", 5, 10, "GameScene", 1500, 6, 11},
    {"NextWithState98", Outcome::Win, "ButtonNext", 5, 98, "GameScene", 1500, 6, 99},
    {"NextWithState99WrapsToStage1", Outcome::Win, "ButtonNext", 5, 99, "GameScene", 1500, 0, 0},
    {"NextAfterTheLastStageGoesOnWithStage1", Outcome::Win, "ButtonNext", 100, 40, "GameScene", 1500, 1, 41},
    // Level 0 (after the wrap) is played as level 1; Next goes on to level 2, not to level 1 again.
    {"NextAfterLevel0GoesOnWithStage2", Outcome::Win, "ButtonNext", 0, 0, "GameScene", 1500, 2, 1},
};

// The parameter interface is mixed in beside the fixture, so the body has GetParam() as well as
// Play, Win, Lose and Tap.
class LeaveButtonTest : public PopupFixture, public ::testing::WithParamInterface<LeaveCase> {};

// Brings the battle to the row's popup from known values, taps one button, lets one frame pass and
// compares what the tap left behind.
TEST_P(LeaveButtonTest, SetsTheProcessWideStateAndLoadsTheScene) {
    const auto& c = GetParam();
    DataManager::SetInt("State", c.state);
    Play(c.level);
    // Not 0, so that a score reset by the tap differs from one that was kept.
    ManagerController::SetScore(1500);
    // Cleared first; otherwise the later check could pass without the button having set it.
    ManagerController::CanshowAds = false;
    // Counted before the tap, while the blocks belong to this battle. With no blocks at all the
    // later comparison would be 0 against 0 and prove nothing, hence the assertion.
    int blocks = static_cast<int>(world.ObjectPool().CreatedCount("Block"));
    ASSERT_GT(blocks, 0);
    switch (c.outcome) {
        case Outcome::Win: Win(); break;
        case Outcome::Loss: Lose(); break;
        case Outcome::Pause: ASSERT_TRUE(Tap("ButtonPause")); break;
    }

    ASSERT_TRUE(Tap(c.button));
    // Keep this to the single frame. The free count can equal the full number of blocks only while
    // a newly loaded GameScene has not yet taken any out of the pool.
    Frames(1);

    EXPECT_EQ(world.ActiveScene(), c.scene);
    EXPECT_EQ(ManagerController::Score(), c.score);
    EXPECT_TRUE(ManagerController::CanshowAds);
    EXPECT_EQ(Context::currentLevel, c.levelAfter);
    EXPECT_EQ(DataManager::GetInt("State"), c.stateAfter);
    // The map's blocks went back to the pool rather than out with the scene.
    EXPECT_EQ(static_cast<int>(world.ObjectPool().FreeCount("Block")), blocks);
    // A lower bound, because the way to the button may click too: in the pause row, ButtonPause
    // has already added one.
    EXPECT_GE(audio.Count("click"), 1);
    EXPECT_GE(audio.Count("button"), 1);
}

// The row's name becomes the last part of the test's name. googletest needs such names to be
// unique and made of letters, digits and underscores, which new rows must respect.
INSTANTIATE_TEST_SUITE_P(Popups, LeaveButtonTest, ::testing::ValuesIn(kLeaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The stored high score starts at 0, so the 1200 points of the won stage must turn up in both
// labels of the next one.
TEST_F(ButtonsTest, NextShowsTheKeptScoreOnTheNextStage) {
    Play(1);
    ManagerController::SetScore(1200);
    Win();
    ASSERT_TRUE(Tap("ButtonNext"));
    // One frame is enough to change the scene; here the new battle's own labels are read as well,
    // so it gets a second.
    Frames(2);
    ASSERT_NE(Battle(), nullptr);
    EXPECT_EQ(Battle()->TxtScore->text, "1200");
    EXPECT_EQ(Battle()->TxtHighScore->text, "1200");
    EXPECT_EQ(Battle()->TxtLevel->text, "STAGE 2");
}

// The time scale belongs to the world and not to the scene. The 0 set by the pause would carry
// over into the new battle if the restart did not put it back to 1.
TEST_F(ButtonsTest, RestartFromPauseStartsTheNextBattleAtFullSpeed) {
    Play(1);
    ASSERT_TRUE(Tap("ButtonPause"));
    ASSERT_TRUE(Tap("ButtonRestart"));
    Frames(1);
    EXPECT_EQ(world.TimeScale(), 1);
    EXPECT_FALSE(LayerShown());
}

// No frame runs between the tap and the checks, so hiding the layer and restarting time must both
// happen within the tap itself.
TEST_F(ButtonsTest, ResumeHidesTheLayerAndRestoresTime) {
    Play(1);
    ASSERT_TRUE(Tap("ButtonPause"));
    ASSERT_TRUE(Tap("ButtonResume"));
    EXPECT_FALSE(LayerShown());
    EXPECT_EQ(world.TimeScale(), 1);
    EXPECT_EQ(Battle()->GameState, BattleState::Playing);
}

// The revive offer is opened the way the tank opens it after its last life.
class ReviveOfferTest : public PopupFixture {
protected:
    // Time is stopped here by hand before the popup opens, which gives the tests below a known 0
    // to see kept or undone. The function must return void, because ASSERT_TRUE leaves it with a
    // plain return.
    void OpenOffer() {
        Play(1);
        world.SetTimeScale(0);
        Popups()->ShowVideo();
        ASSERT_TRUE(Shown(Popups()->VideoAdsPopup));
    }
};

TEST_F(ReviveOfferTest, VideoWithNothingReadyKeepsTheOfferOpenAndClearsCanshowAds) {
    OpenOffer();
    // Started after the offer is open and kept for both taps, so the count at the end covers
    // exactly the two requests.
    platform::LogCapture log;
    ASSERT_TRUE(Tap("ButtonVideo"));
    // Frames still pass at time scale 0, so the answer to the request can arrive while the game
    // stands still.
    Frames(5);
    EXPECT_FALSE(ManagerController::CanshowAds);
    EXPECT_TRUE(log.Contains("Notice: Video not available now. Wait a second and Try again!"));
    // No caption given: the popup's own "Yes", on its one button in the middle.
    auto* notice = world.FindObjectOfType<ConfirmPopup>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->ShownCaptions(), (std::vector<std::string>{"Yes"}));
    EXPECT_EQ(notice->buttonYes->gameObject().GetComponent<platform::RectTransform>()->anchoredPosition.x, 0);
    EXPECT_TRUE(Shown(Popups()->VideoAdsPopup));
    EXPECT_EQ(world.TimeScale(), 0);
    // A second try is a new request.
    ASSERT_TRUE(Tap("ButtonVideo"));
    EXPECT_EQ(log.Count("Notice: Video not available now. Wait a second and Try again!"), 2);
}

// The score of 300 beats the stored 0, so finding it as the high score shows that the game-over
// popup ran its check on this route too. The state stays Playing because the popup is opened
// without Battle()->GameOver().
TEST_F(ReviveOfferTest, CancelOpensGameOverWithoutEndingTheAttempt) {
    OpenOffer();
    ManagerController::SetScore(300);
    ASSERT_TRUE(Tap("ButtonCancel"));
    EXPECT_TRUE(Shown(Popups()->GameoverPopup));
    EXPECT_FALSE(Shown(Popups()->VideoAdsPopup));
    EXPECT_EQ(world.TimeScale(), 0);
    EXPECT_EQ(Battle()->GameState, BattleState::Playing);
    EXPECT_EQ(DataManager::GetInt("HighScore"), 300);
}

// Calls RevivePlayer() directly, since no video is ready in these tests to grant the reward. From
// 0 lives the result is 1, in the tank and in the label alike.
TEST_F(ReviveOfferTest, TheRewardHidesTheLayerAddsALifeAndBringsTheTankBack) {
    OpenOffer();
    Tank()->Life = 0;
    Battle()->RevivePlayer();
    EXPECT_FALSE(LayerShown());
    EXPECT_EQ(Tank()->Life, 1);
    EXPECT_EQ(Battle()->LifeView->text, "1");
    EXPECT_EQ(world.TimeScale(), 1);
}

TEST_F(ButtonsTest, PauseStopsTimeAndOpensThePausePopup) {
    Play(1);
    ASSERT_TRUE(Tap("ButtonPause"));
    EXPECT_EQ(world.TimeScale(), 0);
    EXPECT_TRUE(Shown(Popups()->PausePopup));
    // An exact count over the whole test, so it also shows that starting the stage asks for no
    // click.
    EXPECT_EQ(audio.Count("click"), 1);
}

TEST_F(ButtonsTest, PauseRefreshesTheSoundButtonAndStopsTheStartTune) {
    Play(1);
    auto* tune = SoundController::Intance->AudioStartGame.Get();
    // The pointer stays good through the taps below because none of them loads a scene.
    ASSERT_NE(tune, nullptr);
    ASSERT_TRUE(tune->IsPlaying()) << "the start tune lasts past the opening of the doors";
    ASSERT_TRUE(Tap("ButtonPause"));
    EXPECT_FALSE(tune->IsPlaying());
    EXPECT_EQ(Battle()->ButtonSound->sprite, "btn_sound_on");

    // The switch turned off elsewhere (the front end's toggle): the next pause shows it.
    ASSERT_TRUE(Tap("ButtonResume"));
    // The stored switch is inverted: 1 means sound off and 0 means on. Writing it directly leaves
    // the button's picture stale until the next pause refreshes it.
    DataManager::SetInt("OnSound", 1);
    ASSERT_TRUE(Tap("ButtonPause"));
    EXPECT_EQ(Battle()->ButtonSound->sprite, "btn_sound_off");
}

TEST_F(ButtonsTest, TheSoundButtonFlipsTheSwitchAndItsPicture) {
    Play(1);
    // A reference, so each check reads the sprite as it is after the latest tap. A copy would keep
    // showing the first picture.
    auto& face = Battle()->ButtonSound->sprite;
    EXPECT_EQ(face, "btn_sound_on");
    ASSERT_TRUE(Tap("ButtonSound"));
    EXPECT_EQ(DataManager::GetInt("OnSound"), 1);
    EXPECT_EQ(face, "btn_sound_off");
    ASSERT_TRUE(Tap("ButtonSound"));
    EXPECT_EQ(DataManager::GetInt("OnSound"), 0);
    EXPECT_EQ(face, "btn_sound_on");
    // Both requests meet the switch off: turning sound off clicks after storing 1, turning it
    // on asks for the button effect before storing 0.
    EXPECT_EQ(audio.Count("click"), 0);
    EXPECT_EQ(audio.Count("button"), 0);
}

// "IsJoytick" is inverted like the sound switch: the first tap stores 1 and hides the stick, the
// second stores 0 and shows it again.
TEST_F(ButtonsTest, TheJoystickButtonTogglesTheStoredFlagAndThePicture) {
    Play(1);
    auto* button = world.Find("ButtonJoytick");
    auto& face = button->GetComponent<platform::Image>()->sprite;
    ASSERT_TRUE(Tap("ButtonJoytick"));
    EXPECT_EQ(DataManager::GetInt("IsJoytick"), 1);
    EXPECT_EQ(face, "btn_joystick_off");
    EXPECT_FALSE(Battle()->ImgJoystick->activeSelf());
    ASSERT_TRUE(Tap("ButtonJoytick"));
    EXPECT_EQ(DataManager::GetInt("IsJoytick"), 0);
    EXPECT_EQ(face, "btn_joystick_on");
    EXPECT_TRUE(Battle()->ImgJoystick->activeSelf());
}

TEST_F(ButtonsTest, TheMenuButtonReturnsTheBlocksAndLoadsTheStagePicker) {
    Play(1);
    ManagerController::SetScore(900);
    ManagerController::CanshowAds = false;
    ASSERT_TRUE(Tap("ButtonMenu"));
    Frames(1);
    EXPECT_EQ(world.ActiveScene(), "State");
    EXPECT_EQ(world.TimeScale(), 1);
    // The stage picker takes no blocks out of the pool, so all that were created must be free
    // again.
    EXPECT_EQ(world.ObjectPool().FreeCount("Block"), world.ObjectPool().CreatedCount("Block"));
    // Only the popups' leaving buttons reset these.
    EXPECT_EQ(ManagerController::Score(), 900);
    EXPECT_FALSE(ManagerController::CanshowAds);
}

// The handlers are called directly, without pointer events. They switch the same picture as the
// joystick button, here with that button untouched.
TEST_F(ButtonsTest, TheStickHidesItsPictureWhileSteering) {
    Play(1);
    Battle()->StartMove();
    EXPECT_FALSE(Battle()->ImgJoystick->activeSelf());
    Battle()->EndMove();
    EXPECT_TRUE(Battle()->ImgJoystick->activeSelf());
}

}  // namespace
}  // namespace testing_support
