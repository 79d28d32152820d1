// The castle: a hit shows it destroyed and loses the battle, only while it is being played.
#include <gtest/gtest.h>

#include "battle/Castle.h"
#include "battle/ManagerController.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/SpriteRenderer.h"
#include "support/GameFixture.h"

namespace {

class CastleTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        SetMap(1, testing_support::FixtureMap().Json());
        LoadStage(1);
    }
    Castle* TheCastle() { return world.FindObjectOfType<Castle>(); }
};

TEST_F(CastleTest, GameoverShowsTheRuinAndLosesTheBattle) {
    StartPlay();
    ASSERT_NE(TheCastle(), nullptr);
    EXPECT_EQ(TheCastle()->gameObject().tag, "Castle");
    TheCastle()->Gameover();
    EXPECT_EQ(TheCastle()->gameObject().GetComponent<platform::SpriteRenderer>()->sprite, "castle_dead");
    EXPECT_EQ(Battle()->GameState, 2);
}

TEST_F(CastleTest, HitAfterTheWinLeavesTheWin) {
    StartPlay();
    Battle()->LevelComplete();
    TheCastle()->Gameover();
    EXPECT_EQ(Battle()->GameState, 1);
}

}  // namespace
