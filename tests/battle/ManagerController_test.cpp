// The battle controller through the real scene: wake and level start, the start of play through
// the doors, the outcomes and their guards, progress, score and high score.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "battle/ManagerController.h"
#include "combat/Player.h"
#include "frontend/SoundController.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/UI.h"
#include "settings/Context.h"
#include "settings/DataManager.h"
#include "support/GameFixture.h"

namespace {

using testing_support::FixtureMap;

// Takes the battle controller through its life in the real scene: level start, the wait for the
// doors, play, and a win or a loss. SetUp only provides the map for stage 1 and loads nothing, so
// a test can first set the score, the stored "Save" or the highest unlocked stage and see what the
// level start makes of it. Load stops while the battle is still SettingUp; StartPlay has to follow
// before GameOver or LevelComplete has an effect.
class ManagerControllerTest : public testing_support::GameFixture {
protected:
    void SetUp() override { SetMap(1, FixtureMap().Set("Terrain", 10, 10, 9).Json()); }
    // The extra frame lets the level start run, which fills the labels and builds the map.
    void Load(int level = 1) {
        LoadStage(level);
        Frames(1);
    }
    // A label that no longer exists gives a readable mismatch instead of a crash.
    std::string Label(const platform::Ref<platform::Text>& t) { return t ? t->text : "<none>"; }
    // True only if the object and all its parents are active; an object that cannot be found
    // counts as not shown.
    bool Shown(const char* name) {
        auto* o = world.Find(name);
        return o && o->activeInHierarchy();
    }
};

TEST_F(ManagerControllerTest, FreshInstallWakesAndStartsTheLevel) {
    // Opened before the load, because the banner is requested while the scene wakes.
    platform::LogCapture log;
    // Level 0 is played as stage 1, as the stage label below confirms.
    Context::currentLevel = 0;
    world.LoadSceneNow("GameScene");
    Frames(1);
    auto* b = Battle();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GameState, BattleState::SettingUp);
    EXPECT_EQ(world.TimeScale(), 1);
    EXPECT_EQ(Label(b->TxtScore), "0");
    EXPECT_EQ(Label(b->TxtHighScore), "0");
    EXPECT_EQ(Label(b->TxtLevel), "STAGE 1");
    EXPECT_EQ(Label(b->StateView), "1");
    EXPECT_EQ(Label(b->LifeView), "2");
    EXPECT_EQ(Tank()->Life, 2);
    EXPECT_EQ(Tank()->Level, 1);
    EXPECT_FALSE(Tank()->HasGun);
    EXPECT_FALSE(Tank()->gameObject().activeSelf());
    EXPECT_FALSE(b->EnemySpawner->activeSelf());
    EXPECT_TRUE(Shown("PanelBoost"));
    EXPECT_FALSE(Shown("ButtonJoytickObj"));
    EXPECT_FALSE(Shown("ButtonFireObj"));
    EXPECT_NE(b->BlockAt(10, 10), nullptr);
    EXPECT_TRUE(log.Contains("Show Banner"));
    EXPECT_FALSE(log.Contains("Hide Banner"));
}

TEST_F(ManagerControllerTest, BannerHidesAfterOneAndAHalfSecondsOfRealTimeEvenWhilePaused) {
    platform::LogCapture log;
    Load();
    world.SetTimeScale(0);
    // With the one frame from Load this is about 1.42 s, still short of 1.5; the next step takes
    // it to about 1.57.
    Seconds(1.4);
    EXPECT_FALSE(log.Contains("Hide Banner"));
    Seconds(0.15);
    EXPECT_EQ(log.Count("Hide Banner"), 1);
}

TEST_F(ManagerControllerTest, StartButtonOpensTheDoorsAndPlayBeginsOnlyWhenDoor2HasArrived) {
    Load();
    // Boost 0 gives one extra life, which takes Life from 2 to 3 once the doors start.
    Battle()->ListItemBoost = {0};
    // Lets the banner's own 1.5 s hide pass before the log capture opens, so a "Hide Banner" seen
    // later can only come from the start of play.
    Seconds(2);
    platform::LogCapture log;
    ASSERT_TRUE(Tap("buttonStart"));
    EXPECT_FALSE(Shown("PanelBoost"));
    auto& tune = *SoundController::Intance->AudioStartGame;
    // The doors wait 1.5 s after the tap. Nothing has changed at 1.45 s; the step to 1.55 s shows
    // them started.
    Seconds(1.45);
    EXPECT_FALSE(Tank()->gameObject().activeSelf());
    EXPECT_FALSE(tune.IsPlaying());
    EXPECT_EQ(Tank()->Life, 2);
    Seconds(0.1);
    // The doors started: the tune plays, the tank is shown and the boosts are in, but play has
    // not begun.
    EXPECT_TRUE(tune.IsPlaying());
    EXPECT_TRUE(Tank()->gameObject().activeSelf());
    EXPECT_EQ(Tank()->Life, 3);
    EXPECT_TRUE(Battle()->ListItemBoost.empty());
    EXPECT_EQ(Battle()->GameState, BattleState::SettingUp);
    // Now 2.35 s after the tap, with the doors still moving. The last step reaches 2.55 s, past
    // their arrival about one second after they started.
    Seconds(0.8);
    EXPECT_EQ(Battle()->GameState, BattleState::SettingUp);
    EXPECT_FALSE(Shown("ButtonFireObj"));
    EXPECT_FALSE(Battle()->EnemySpawner->activeSelf());
    EXPECT_FALSE(log.Contains("Hide Banner"));
    Seconds(0.2);
    EXPECT_EQ(Battle()->GameState, BattleState::Playing);
    EXPECT_NEAR(world.Find("Door2")->transform().Position().y, 8, 1e-4);
    EXPECT_NEAR(world.Find("Door1")->transform().Position().y, -8, 1e-4);
    EXPECT_TRUE(log.Contains("Hide Banner"));
    EXPECT_TRUE(Battle()->EnemySpawner->activeSelf());
    EXPECT_TRUE(Shown("ButtonJoytickObj"));
    EXPECT_TRUE(Shown("ButtonFireObj"));
    Frames(1);
    EXPECT_EQ(world.Find("Banner"), nullptr);
    // The stage label is gone along with the banner, so code that runs during play cannot count on
    // TxtLevel.
    EXPECT_EQ(Battle()->TxtLevel, nullptr);
}

TEST_F(ManagerControllerTest, OutcomesAreIgnoredBeforePlay) {
    Load();
    Battle()->GameOver();
    Battle()->LevelComplete();
    EXPECT_EQ(Battle()->GameState, BattleState::SettingUp);
    // "Save" still at 0 shows that the early LevelComplete stored nothing either.
    EXPECT_EQ(DataManager::GetInt("Save", 0), 0);
}

TEST_F(ManagerControllerTest, FirstOutcomeWins) {
    Load();
    StartPlay();
    Battle()->LevelComplete();
    Battle()->GameOver();
    EXPECT_EQ(Battle()->GameState, BattleState::Won);
    EXPECT_FALSE(Battle()->GameOverAni->activeSelf());

    // The win above left "Save" at 1, and this level start clears it. The 0 checked at the end
    // therefore shows that the LevelComplete after the loss wrote nothing.
    Load();
    StartPlay();
    Battle()->GameOver();
    Battle()->LevelComplete();
    EXPECT_EQ(Battle()->GameState, BattleState::Lost);
    EXPECT_EQ(DataManager::GetInt("Save", 0), 0);
}

TEST_F(ManagerControllerTest, LossStopsTheTankAndHidesTheControls) {
    Load();
    StartPlay();
    // Opened after play has begun, so the "Show Banner" from the scene's wake does not count.
    platform::LogCapture log;
    Battle()->GameOver();
    EXPECT_EQ(Battle()->GameState, BattleState::Lost);
    EXPECT_FALSE(Tank()->enabled());
    EXPECT_FALSE(Tank()->CanAttack);
    // A loss disables the tank's component but leaves the object standing in view; a win hides the
    // object itself.
    EXPECT_TRUE(Tank()->gameObject().activeSelf());
    EXPECT_TRUE(Battle()->GameOverAni->activeSelf());
    EXPECT_FALSE(Shown("ButtonJoytickObj"));
    EXPECT_FALSE(Shown("ButtonFireObj"));
    EXPECT_TRUE(log.Contains("Show Banner"));
}

struct UnlockCase {
    // Only a win on the highest unlocked stage moves the limit: stage 3 of 3 gives 4, while stage
    // 2 of 3 leaves it at 3.
    int level, maxBefore, maxAfter;
};
void PrintTo(const UnlockCase& c, std::ostream* os) {
    *os << "stage " << c.level << ", highest unlocked " << c.maxBefore << " -> " << c.maxAfter;
}
class UnlockTest : public ManagerControllerTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockTest, WinningTheHighestUnlockedStageUnlocksTheNext) {
    const auto& u = GetParam();
    DataManager::SetMaxLevel(u.maxBefore);
    // SetUp supplies stage 1 only, so the other stages need a map of their own before they can
    // load.
    SetMap(u.level, FixtureMap().Json());
    Load(u.level);
    StartPlay();
    Battle()->LevelComplete();
    EXPECT_EQ(DataManager::MaxLevel(), u.maxAfter);
    EXPECT_EQ(DataManager::GetInt("Save", 0), 1);
    EXPECT_EQ(Battle()->GameState, BattleState::Won);
    EXPECT_FALSE(Tank()->gameObject().activeSelf());
    EXPECT_FALSE(Shown("ButtonFireObj"));
}

INSTANTIATE_TEST_SUITE_P(Progress, UnlockTest,
                         ::testing::Values(UnlockCase{3, 3, 4}, UnlockCase{2, 3, 3}, UnlockCase{1, 1, 2}));

TEST_F(ManagerControllerTest, SavedWinIsClearedAtTheNextLevelStart) {
    DataManager::SetInt("Save", 1);
    Load();
    EXPECT_EQ(DataManager::GetInt("Save", 0), 0);
}

TEST_F(ManagerControllerTest, ScoreCarriesOverAndTheHighScoreCheckStoresIt) {
    // Set before any battle exists: the score is static and is picked up by the next level start.
    ManagerController::SetScore(1200);
    Load();
    EXPECT_EQ(Label(Battle()->TxtScore), "1200");
    EXPECT_EQ(Label(Battle()->TxtHighScore), "0");
    platform::LogCapture log;
    // Until this call the high score stays 0, even though the score is already 1200.
    Battle()->CheckHighScore();
    EXPECT_TRUE(log.Contains("Score: 1200, HighScore: 0 "));
    EXPECT_EQ(Battle()->GetHighScore(), 1200);
    ManagerController::SetScore(1500);
    EXPECT_EQ(Label(Battle()->TxtScore), "1500");
    // Writes the stored high score into the score label, replacing the 1500 shown there; the score
    // itself is not what is displayed any more.
    Battle()->ShowHighScore();
    EXPECT_EQ(Label(Battle()->TxtScore), "1200");
    ManagerController::SetScore(900);
    // 900 is below the stored 1200, so the check must leave it alone.
    Battle()->CheckHighScore();
    EXPECT_EQ(Battle()->GetHighScore(), 1200);

    Load();
    EXPECT_EQ(Label(Battle()->TxtScore), "900");
    EXPECT_EQ(Label(Battle()->TxtHighScore), "1200");
}

TEST_F(ManagerControllerTest, ResetReloadsTheBattle) {
    Load();
    StartPlay();
    Battle()->Reset();
    // One frame for the scene change and one for the new battle's level start.
    Frames(2);
    EXPECT_EQ(world.ActiveScene(), "GameScene");
    ASSERT_NE(Battle(), nullptr);
    EXPECT_EQ(Battle()->GameState, BattleState::SettingUp);
    EXPECT_TRUE(Shown("PanelBoost"));
}

}  // namespace
