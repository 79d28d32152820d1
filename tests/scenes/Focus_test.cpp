// Losing the window's focus pauses a battle in play, and nothing else.
#include <gtest/gtest.h>

#include "battle/ManagerController.h"
#include "scenes/GameContent.h"
#include "support/GameFixture.h"

using testing_support::GameFixture;

class FocusTest : public GameFixture {};

TEST_F(FocusTest, LosingTheFocusInPlayPausesTheBattle) {
    SetMap(1, testing_support::FixtureMap{}.Json());
    LoadStage(1);
    // Two frames run after loading, but StartPlay has not been called yet.
    Frames(2);
    scenes::OnFocusChanged(world, false);
    EXPECT_EQ(world.TimeScale(), 1) << "not yet playing: the boost panel is up";
    StartPlay();
    // Gaining the focus during play must leave the time scale alone.
    scenes::OnFocusChanged(world, true);
    EXPECT_EQ(world.TimeScale(), 1);
    // The pause shows as a time scale of 0.
    scenes::OnFocusChanged(world, false);
    EXPECT_EQ(world.TimeScale(), 0);
    Seconds(1);
    EXPECT_NE(world.Find("ButtonResume"), nullptr) << "the pause popup is open";
    // The battle is already paused here, so a handler that toggled would set it running again.
    scenes::OnFocusChanged(world, false);
    EXPECT_EQ(world.TimeScale(), 0) << "a second loss changes nothing";
}
