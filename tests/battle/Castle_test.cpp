// The castle and the battle's small effect objects: a castle hit shows the ruin and loses the
// battle, only while it is being played; the spawn-in star and the explosions go back to the
// pool, AutoDestroy and BaseObject end or hide their objects, and the pool's keeper object
// exists once per process.
#include <gtest/gtest.h>

#include "battle/AutoDestroy.h"
#include "battle/BaseObject.h"
#include "battle/BuzzAnimation.h"
#include "battle/Castle.h"
#include "battle/ManagerController.h"
#include "battle/Pool.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/World.h"
#include "platform/render/SpriteRenderer.h"
#include "support/GameFixture.h"

namespace {

// Runs the castle and the short-lived effect objects inside a real battle on a map without tiles.
// SetUp loads stage 1, and each test then either calls StartPlay, when the outcome matters, or
// just steps frames; EffectTest is the same fixture under a second name. The pool tests follow an
// object from Spawn to its hiding and the free count. Where an object is destroyed instead, a Ref
// is kept beside the raw pointer, since only the Ref can be read afterwards.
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
    EXPECT_EQ(Battle()->GameState, BattleState::Lost);
}

TEST_F(CastleTest, HitAfterTheWinLeavesTheWin) {
    StartPlay();
    Battle()->LevelComplete();
    TheCastle()->Gameover();
    EXPECT_EQ(Battle()->GameState, BattleState::Won);
    // Outcome popups open three seconds after the end of a battle, so 3.1 seconds also covers
    // anything a late loss might have scheduled.
    Seconds(3.1);
    EXPECT_EQ(Battle()->GameState, BattleState::Won);
}

using EffectTest = CastleTest;

TEST_F(EffectTest, TheSpawnInStarJoinsTheMapAndGoesBackToThePoolAfterOneSecondOfGameTime) {
    Frames(1);
    auto& pool = world.ObjectPool();
    const platform::Vec3 at{0.42f, 1.26f, 0};
    auto* star = pool.Spawn("InitTank", at);
    ASSERT_NE(star, nullptr);
    // The star takes its place under the map in its first frame, so the parent is checked only
    // after it.
    Frames(1);
    EXPECT_EQ(star->transform().Parent(), &Battle()->GameMap->transform());
    EXPECT_NEAR(star->transform().Position().x, at.x, 1e-5);
    EXPECT_NEAR(star->transform().Position().y, at.y, 1e-5);
    world.SetTimeScale(0);
    // Two seconds of frames at scale 0 add no game time; a hide on real time would have fired
    // here.
    Seconds(2);
    EXPECT_TRUE(star->activeSelf()) << "the second runs on game time";
    world.SetTimeScale(1);
    // With the frame before the stop this makes 58 frames at 60 per second, just short of one
    // second. The three that follow bring it to 61, just past it.
    Frames(57);
    EXPECT_TRUE(star->activeSelf());
    Frames(3);
    EXPECT_FALSE(star->activeSelf());
    EXPECT_EQ(pool.FreeCount("InitTank"), 1u);

    // Every showing schedules its own hide.
    ASSERT_EQ(pool.Spawn("InitTank", at), star);
    // The count starts afresh with this showing: 58 frames is still too early, 61 is past the
    // second.
    Frames(58);
    EXPECT_TRUE(star->activeSelf());
    Frames(3);
    EXPECT_FALSE(star->activeSelf());
}

TEST_F(EffectTest, AnExplosionGoesBackToThePoolWhenItsAnimationEnds) {
    auto& pool = world.ObjectPool();
    auto* blast = pool.Spawn("Buzz", platform::Vec3{0, 0, 0});
    ASSERT_NE(blast, nullptr);
    Frames(1);
    // The end event is raised by hand, so the test does not depend on how long the animation runs.
    blast->GetComponent<BuzzAnimation>()->OnAnimationEvent("end");
    EXPECT_FALSE(blast->activeSelf());
    EXPECT_EQ(pool.FreeCount("Buzz"), 1u);
}

TEST_F(EffectTest, AutoDestroyEndsItsObjectOnceItsTimeIsPastOrWhenItIsHiddenBefore) {
    auto* timed = world.CreateObject("Timed");
    timed->AddComponent<AutoDestroy>();
    // Reads as null once the object is destroyed, whereas the raw pointer would dangle.
    platform::Ref<platform::GameObject> timedRef(timed);
    // 59 frames fall just short of one second and the three after them go past it, to 62.
    Frames(59);
    ASSERT_NE(timedRef, nullptr);
    EXPECT_FALSE(timed->GetComponent<AutoDestroy>()->isDestroy);
    Frames(3);
    EXPECT_EQ(timedRef, nullptr);

    auto* hidden = world.CreateObject("Hidden");
    auto* early = hidden->AddComponent<AutoDestroy>();
    platform::Ref<platform::GameObject> hiddenRef(hidden);
    Frames(1);
    hidden->SetActive(false);
    // Hiding sets the flag at once, before any frame runs; the object itself is gone after the
    // next frame.
    EXPECT_TRUE(early->isDestroy);
    Frames(1);
    EXPECT_EQ(hiddenRef, nullptr);
}

TEST_F(EffectTest, BaseObjectDisableHidesItsObject) {
    auto* o = world.CreateObject("Flash");
    o->AddComponent<BaseObject>()->Disable();
    EXPECT_FALSE(o->activeSelf());
}

TEST_F(EffectTest, OnePoolKeeperLivesAcrossEveryReloadOfTheBattle) {
    Frames(1);
    EXPECT_TRUE(Pool::isCreate);
    for (int reload = 0; reload < 2; ++reload) {
        world.LoadScene("GameScene");
        Frames(2);
        auto keepers = world.FindAll("PoolManager");
        // None would mean the keeper went with the old scene, two that the new scene added its
        // own.
        ASSERT_EQ(keepers.size(), 1u);
        EXPECT_TRUE(keepers[0]->survivesSceneLoad());
    }
}

}  // namespace
