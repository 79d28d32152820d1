// Bullets and what they hit, through the real scene: water, bricks, steel at levels 1 and 4,
// bullets meeting head on, tanks of either side, the castle. Frames here are one physics step
// long (0.02 s) where the step of a hit matters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/Block.h"
#include "battle/Castle.h"
#include "battle/ManagerController.h"
#include "battle/Vocabulary.h"
#include "combat/Bullet.h"
#include "combat/Player.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/World.h"
#include "platform/render/SpriteRenderer.h"
#include "support/GameFixture.h"

namespace {

using testing_support::FixtureMap;

// Drives bullets through a loaded stage and reads the outcome from the blocks still active, the
// tank's fields, the object pool and the battle state. Play comes first in every test, because the
// tank, castle and blocks belong to the stage it loads. Shots then come from the player's tank
// through Fire, or from Shoot, which sets up a pooled bullet by hand. StopOf follows one bullet
// step by step to its hit, while Seconds simply lets enough time pass for the effects to finish.
class BulletTest : public testing_support::GameFixture {
protected:
    // SetMap and LoadStage use the same number, 1, and the map goes in before the load so that the
    // stage is built from it.
    void Play(const FixtureMap& map) {
        SetMap(1, map.Json());
        LoadStage(1);
        StartPlay();
    }
    bool Shown(int r, int c) { return Battle()->BlockAt(r, c)->gameObject().activeSelf(); }
    // Draws on the same "Bullet" pool as the tank's Fire, so pool counts cover both kinds of shot.
    // Velocity and direct are independent arguments: callers pass a matching pair, such as {0, -4}
    // with Down.
    Bullet* Shoot(battlefield::Tag tag, platform::Vec3 from, platform::Vec2 velocity, MoveDirection direct) {
        auto* o = world.ObjectPool().Spawn("Bullet", from);
        auto* b = o->GetComponent<Bullet>();
        o->GetComponent<platform::Rigidbody2D>()->velocity = velocity;
        b->Direct = direct;
        b->SetTag(tag);
        return b;
    }
    // Counts by _move rather than by existence, since a bullet that has hit can still be in the
    // scene for a while.
    int Flying() {
        auto all = world.FindObjectsOfType<Bullet>();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [](Bullet* b) { return b->_move; }));
    }
    // Runs physics-step frames until the bullet stops; returns where it stopped.
    platform::Vec3 StopOf(Bullet* b) {
        // At most 300 steps of 0.02 s, or 6 s, so a bullet that meets nothing ends the loop
        // instead of hanging the test. One step per frame means the position is read right after
        // the step of the hit.
        for (int i = 0; i < 300 && b->_move; ++i) Frames(1, 0.02);
        return b->transform().Position();
    }
};

TEST_F(BulletTest, PlayerBulletFliesOverWaterAndBreaksTheBricksBeyond) {
    FixtureMap map;
    // The water on row 40 lies between the tank and the bricks on rows 30 and 29, since lower rows
    // are farther up. Columns 21 and 22 are in the line of fire, 20 and 23 are their neighbours.
    map.Group("Terrain", 40, 20, 13).Group("Terrain", 40, 22, 13).Set("Terrain", 30, 21, 9).Set("Terrain", 30, 22, 9);
    map.Set("Terrain", 30, 20, 9).Set("Terrain", 30, 23, 9).Set("Terrain", 29, 21, 9);
    Play(map);
    Tank()->Level = 2;
    Tank()->Fire();
    Seconds(1);
    EXPECT_TRUE(Shown(40, 20));
    EXPECT_TRUE(Shown(40, 22));
    EXPECT_FALSE(Shown(30, 21));
    EXPECT_FALSE(Shown(30, 22));
    // Only the two cells in front of the tank go, and only the first row.
    EXPECT_TRUE(Shown(30, 20));
    EXPECT_TRUE(Shown(30, 23));
    EXPECT_TRUE(Shown(29, 21));
    EXPECT_EQ(Tank()->NumBullet, 1);
    EXPECT_EQ(Flying(), 0);
}

TEST_F(BulletTest, SteelStopsBulletsBelowLevel4AndTheShotComesBackAtOnce) {
    Play(FixtureMap().Group("Terrain", 30, 20, 11).Group("Terrain", 30, 22, 11));
    Tank()->Level = 3;
    Tank()->Fire();
    auto* bullet = world.FindObjectOfType<Bullet>();
    StopOf(bullet);
    // Read before the half-second wait, which pins the return of the shot to the hit itself and
    // not to the later removal of the bullet.
    EXPECT_EQ(Tank()->NumBullet, 1);
    Seconds(0.5);
    EXPECT_TRUE(Shown(30, 20));
    EXPECT_TRUE(Shown(30, 22));
}

TEST_F(BulletTest, Level4BulletBreaksSteelHalfATileDeeper) {
    Play(FixtureMap().Group("Terrain", 30, 20, 11).Group("Terrain", 30, 22, 11));
    Tank()->Level = 2;
    Tank()->Fire();
    // The level 2 shot leaves the steel standing and gives the reference height; the second shot
    // must meet the same intact blocks for the two heights to be comparable.
    float plain = StopOf(world.FindObjectOfType<Bullet>()).y;
    Seconds(0.5);
    ASSERT_TRUE(Shown(30, 20));
    Tank()->Level = 4;
    Tank()->Fire();
    // Relies on the first bullet having left the scene during the wait; with two active ones this
    // lookup could return the old one.
    auto* deep = world.FindObjectOfType<Bullet>();
    EXPECT_TRUE(deep->CanDestroyStone);
    float broke = StopOf(deep).y;
    // The bullet flies up, so deeper means a larger y; 0.06 is the half tile, which makes a whole
    // tile 0.12.
    EXPECT_NEAR(broke - plain, 0.06f, 1e-4);
    Seconds(0.5);
    EXPECT_FALSE(Shown(30, 20));
    EXPECT_FALSE(Shown(30, 22));
}

// Which of the two handles the meeting first follows the order the bullets were made in; either
// way both vanish and the player's shot comes back, so the tank can fire again from the pool.
class HeadOnTest : public BulletTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HeadOnTest, BulletsMeetingHeadOnBothVanishAndTheShotComesBack) {
    const bool enemyFirst = GetParam();
    Play(FixtureMap());
    Tank()->Level = 2;
    // Exactly one of the two Fire calls runs, so the parameter changes only the creation order,
    // not the set of bullets.
    if (!enemyFirst) Tank()->Fire();
    Shoot(battlefield::tag::EnemyBullet, {-0.72f, 1.5f, 0}, {0, -1.5f}, MoveDirection::Down);
    if (enemyFirst) Tank()->Fire();
    Seconds(2);
    auto all = world.FindObjectsOfType<Bullet>();
    EXPECT_TRUE(all.empty()) << all.size() << " still out";
    EXPECT_EQ(Tank()->Life, 2);
    EXPECT_EQ(Tank()->NumBullet, 1);
    // Both bullets are back in the pool, so the next Fire reuses one and CreatedCount stays at 2
    // instead of rising to 3.
    EXPECT_EQ(world.ObjectPool().FreeCount("Bullet"), 2u);
    Tank()->Fire();
    EXPECT_EQ(world.FindObjectsOfType<Bullet>().size(), 1u);
    EXPECT_EQ(world.ObjectPool().CreatedCount("Bullet"), 2u);
}

INSTANTIATE_TEST_SUITE_P(BothOrders, HeadOnTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "EnemyFirst" : "PlayerFirst"); });

TEST_F(BulletTest, EnemyBulletPassesEnemyTanksAndHitsThePlayerTank) {
    Play(FixtureMap());
    // A bare object with the "Enemy" tag and a collider, placed at y -1.5 between the bullet's
    // start at -1.0 and the player's tank, so a bullet that stopped at it would leave Life at 2.
    auto* enemy = world.CreateObject("FakeEnemy");
    enemy->tag = "Enemy";
    enemy->transform().SetPosition({-0.72f, -1.5f, 0});
    enemy->AddComponent<platform::BoxCollider2D>()->size = {0.36f, 0.36f};
    Tank()->DisableProtect();
    // CreatedCount is a running total, so the hit is recognised by its growth over this baseline.
    size_t bigBooms = world.ObjectPool().CreatedCount("Buzz2");
    Shoot(battlefield::tag::EnemyBullet, {-0.72f, -1.0f, 0}, {0, -4}, MoveDirection::Down);
    Seconds(1);
    EXPECT_EQ(Tank()->Life, 1);
    EXPECT_GT(world.ObjectPool().CreatedCount("Buzz2"), bigBooms);
    EXPECT_EQ(Flying(), 0);
}

TEST_F(BulletTest, ShieldedTankIsUnharmedButTheHitShows) {
    Play(FixtureMap());
    ASSERT_TRUE(Tank()->IsProtecting);
    Shoot(battlefield::tag::EnemyBullet, {-0.72f, -2.2f, 0}, {0, -4}, MoveDirection::Down);
    Seconds(0.5);
    EXPECT_EQ(Tank()->Life, 2);
    EXPECT_TRUE(Tank()->gameObject().activeSelf());
    EXPECT_GE(world.ObjectPool().CreatedCount("Buzz2"), 1u);
    EXPECT_GE(world.ObjectPool().CreatedCount("Buzz"), 1u);
}

TEST_F(BulletTest, PlayerBulletPassesThePlayersOwnTank) {
    Play(FixtureMap().Set("Terrain", 30, 21, 9));
    // Moves the tank into the path: the bullet rises from y -2.0, meets the tank at -1.2 and can
    // break the brick only if it passes through.
    Tank()->transform().SetPosition({-0.72f, -1.2f, 0});
    Shoot(battlefield::tag::PlayerBullet, {-0.72f, -2.0f, 0}, {0, 8}, MoveDirection::Up);
    Seconds(1);
    EXPECT_FALSE(Shown(30, 21));
}

class CastleHitTest : public BulletTest, public ::testing::WithParamInterface<battlefield::Tag> {};

TEST_P(CastleHitTest, CastleHitEndsTheBattleTwoPhysicsStepsLater) {
    Play(FixtureMap());
    auto* castle = world.FindObjectOfType<Castle>();
    ASSERT_NE(castle, nullptr);
    auto* look = castle->gameObject().GetComponent<platform::SpriteRenderer>();
    ASSERT_NE(look, nullptr);
    auto* bullet = Shoot(GetParam(), {0, -2.2f, 0}, {0, -4}, MoveDirection::Down);
    int hitFrame = -1;
    // hitFrame stays -1 if no hit comes within 100 steps, which the assertion below turns into a
    // failure.
    for (int i = 0; i < 100 && hitFrame < 0; ++i) {
        Frames(1, 0.02);
        if (!bullet->_move) hitFrame = i;
    }
    ASSERT_GE(hitFrame, 0);
    EXPECT_EQ(Battle()->GameState, BattleState::Playing);
    // With frames of one physics step, the hit in step n leaves the battle Playing in n and n + 1,
    // and both the state and the castle's sprite change in n + 2. Longer frames could run several
    // steps at once and blur this count.
    Frames(1, 0.02);
    EXPECT_EQ(Battle()->GameState, BattleState::Playing);
    EXPECT_NE(look->sprite, castle->ImgDie);
    Frames(1, 0.02);
    EXPECT_EQ(Battle()->GameState, BattleState::Lost);
    EXPECT_EQ(look->sprite, castle->ImgDie);
}

INSTANTIATE_TEST_SUITE_P(EitherSide, CastleHitTest,
                         ::testing::Values(battlefield::tag::PlayerBullet, battlefield::tag::EnemyBullet),
                         [](const auto& info) { return std::string(info.param.Text()); });

TEST_F(BulletTest, BrokenBrickLeavesTheTanksContactList) {
    Play(FixtureMap().Set("Terrain", 50, 21, 9).Set("Terrain", 50, 22, 9));
    // Gives physics time to report the contacts before they are counted.
    Frames(2);
    auto touching = [&] {
        int n = 0;
        // The reference is tested before its tag is read, so an empty entry adds 0 and a touching
        // brick adds 1.
        for (auto& c : Tank()->_collitions) n += c && c->gameObject().CompareTag("Brick");
        return n;
    };
    EXPECT_EQ(touching(), 2);
    Tank()->Fire();
    Seconds(0.5);
    EXPECT_FALSE(Shown(50, 21));
    EXPECT_EQ(touching(), 0);
}

}  // namespace
