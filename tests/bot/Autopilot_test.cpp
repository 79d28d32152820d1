// The bot over the real scenes on the manual clock: it never waits forever — it leaves the start
// screen and plays the stage the picker offers, answers a notice over the battle, declines a
// question without quitting, and reports a minute without input.
#include "bot/Autopilot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "battle/ManagerController.h"
#include "combat/EnemyManager.h"
#include "frontend/BasePopup.h"
#include "frontend/ConfirmPopup.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/services/TestNotifications.h"
#include "platform/services/TestOsBridge.h"
#include "platform/services/TestRemoteConfig.h"
#include "platform/services/TestSocial.h"
#include "platform/ui/EventSystem.h"
#include "settings/Context.h"
#include "settings/DataManager.h"
#include "support/GameFixture.h"

namespace testing_support {
namespace {

class AutopilotTest : public GameFixture {
protected:
    AutopilotTest() {
        platform::EventSystem::Install(world);
        world.SetService<platform::IOsBridge>(&os);
        world.SetService<platform::IRemoteConfig>(&remote);
        world.SetService<platform::ISocial>(&social);
        world.SetService<platform::INotifications>(&notifications);
        for (int n = 1; n <= 3; ++n) SetMap(n, FixtureMap{}.Group("Terrain", 10, 10, 9).Json());
    }
    // Runs up to s seconds with the bot at the controls; true when the condition came.
    bool Drive(double s, const std::function<bool()>& done) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) {
            if (done()) return true;
            bot.Frame(world);
            Frames(1);
        }
        return done();
    }
    bool InPlay() const {
        auto* battle = ManagerController::Instance.Get();
        return world.ActiveScene() == "GameScene" && battle && battle->GameState == BattleState::Playing;
    }

    bot::Autopilot bot;
    platform::TestOsBridge os;
    platform::TestRemoteConfig remote;
    platform::TestSocial social;
    platform::TestNotifications notifications;
};

TEST_F(AutopilotTest, FromTheStartScreenItPlaysTheStageThePickerOffers) {
    DataManager::SetMaxLevel(3);
    world.LoadSceneNow("State");
    ASSERT_TRUE(Drive(20, [&] { return InPlay(); }));
    EXPECT_EQ(Context::currentLevel, 3) << "the highest unlocked stage";
}

TEST_F(AutopilotTest, ANoticeOverTheBattleIsAnsweredAndPlayGoesOn) {
    LoadStage(1);
    ASSERT_TRUE(Drive(10, [&] { return InPlay(); }));
    world.SetTimeScale(0);
    ConfirmPopup::Notice(world, "NOtice", "Video not available now. Wait a second and Try again!", "",
                         [&] { world.SetTimeScale(1); });
    Frames(1);
    ASSERT_NE(BasePopup::CurrentPopup(), nullptr);
    EXPECT_TRUE(Drive(5, [&] { return BasePopup::CurrentPopup() == nullptr && world.TimeScale() == 1; }));
}

TEST_F(AutopilotTest, AQuestionIsDeclinedNeverAnsweredYes) {
    LoadStage(1);
    bool quit = false;
    ConfirmPopup::Ask(
        world, "QUIT GAME", "Are you sure you want to exit this game?", "YES", [&] { quit = true; }, "NO", nullptr,
        nullptr);
    Frames(1);
    EXPECT_TRUE(Drive(5, [&] { return BasePopup::CurrentPopup() == nullptr; }));
    EXPECT_FALSE(quit);
}

TEST_F(AutopilotTest, AMinuteWithoutInputIsReported) {
    platform::LogCapture log;
    LoadStage(1);
    // A screen the bot does not know: a battle stopped with nothing on show to answer.
    Battle()->panelBoost->SetActive(false);
    world.SetTimeScale(0);
    for (int i = 0; i < 59 * 60; ++i) {
        bot.Frame(world);
        Frames(1);
    }
    EXPECT_FALSE(log.Contains("autoplay: no input taken for 60 s in GameScene"));
    for (int i = 0; i < 2 * 60; ++i) {
        bot.Frame(world);
        Frames(1);
    }
    EXPECT_EQ(log.Count("autoplay: no input taken for 60 s in GameScene"), 1);
}

// The human-like player on stage 1, the hand-made one (the shipped map, its first wave row): it
// plays sensibly — it takes the enemies on as they come and does not bring its own castle down
// (HumanPlayer's own tests hold that) — and, reacting as a person does, destroys 6 to 20 of the
// twenty before the battle ends or two minutes of play are over (over the report's 20 seeds of
// stage 1 it destroyed 4 to 20, half the runs 16 or more).
TEST_F(AutopilotTest, TheHumanLikePlayerTakesOnStageOne) {
    std::ifstream shipped(std::filesystem::path(IRONMOOR_ASSETS_DIR) / "Maps" / "Map1.json");
    SetMap(1, std::string(std::istreambuf_iterator<char>(shipped), {}));
    DataManager::SetInt("State", 0);
    bot::Autopilot human(bot::Player::Human);
    LoadStage(1);
    int kills = 0;
    for (int i = 0; i < 130 * 60; ++i) {
        if (auto* spawner = EnemyManager::Instance.Get())
            kills = spawner->Count - static_cast<int>(spawner->Enemys.size());
        if (Battle() && (Battle()->GameState == BattleState::Won || Battle()->GameState == BattleState::Lost)) break;
        human.Frame(world);
        Frames(1);
    }
    EXPECT_GE(kills, 6) << "it lines up its shots; state " << static_cast<int>(Battle()->GameState) << " at "
                        << world.time().time;
    EXPECT_LE(kills, 20);
}

}  // namespace
}  // namespace testing_support
