// The outcome --result reports: a battle whose last life is lost and whose revive offer is
// declined shows its game over without ever entering the lost state, and is still a loss on lives.
#include <gtest/gtest.h>

#include "ads/AdFixture.h"
#include "app/RunResult.h"
#include "battle/ManagerController.h"
#include "combat/Player.h"

namespace testing_support {
namespace {

class RunResultTest : public AdFixture {
protected:
    app::RunResult result;
    void Watch(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            result.AfterFrame(world);
        }
    }
    // The tank on its last life from the start of play, so one life is lost.
    void StartOnLastLife() {
        LoadStage(1);
        StartPlay();
        Tank()->Life = 1;
    }
    void LoseLastLife() {
        Tank()->DisableProtect();
        Tank()->StartCoroutine(Tank()->KillPlayer());
        Watch(3);
    }
};

TEST_F(RunResultTest, ALastLifeLostWithTheReviveDeclinedIsALossOnLives) {
    StartOnLastLife();
    Google().RequestRewardBasedVideo();
    admob.Deliver();
    Watch(60);
    EXPECT_FALSE(result.Decided());
    LoseLastLife();
    EXPECT_FALSE(result.Decided()) << "the revive is still on offer";
    ASSERT_TRUE(Tap("ButtonCancel"));
    Watch(1);
    ASSERT_EQ(Battle()->GameState, BattleState::Playing) << "the game's own flow: no lost state";
    ASSERT_TRUE(result.Decided());
    const auto j = result.ToJson();
    EXPECT_EQ(j["outcome"], "lost");
    EXPECT_EQ(j["cause"], "lives");
    EXPECT_EQ(j["livesLost"], 1);
}

TEST_F(RunResultTest, WithoutAVideoTheLastLifeEndsTheBattleLostOnLives) {
    StartOnLastLife();
    Watch(60);
    LoseLastLife();
    ASSERT_EQ(Battle()->GameState, BattleState::Lost);
    ASSERT_TRUE(result.Decided());
    EXPECT_EQ(result.ToJson()["cause"], "lives");
}

}  // namespace
}  // namespace testing_support
