// The bot's planner and aim on small hand-made maps: what a step meets, what a shell meets, the
// way around water, shots through bricks but never through the castle or its wall, and the
// brain's choices on a view it moves through itself.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bot/BattleView.h"
#include "bot/Brain.h"
#include "bot/Planner.h"

namespace {

using bot::Anchor;
using bot::BattleView;
using bot::Dir;
using bot::Planner;

BattleView Map(const std::vector<std::string>& lines) {
    auto view = BattleView::FromPicture(lines);
    EXPECT_TRUE(view.has_value());
    return view.value_or(BattleView{});
}

struct ProbeCase {
    const char* name;
    std::vector<std::string> map;  // the tank 'P' at row 2, column 2, stepping up
    bool hard;
    int frontBricks, sideBricks;
};

class StepProbe : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(StepProbe, SeesTheFourCellsAhead) {
    const auto& c = GetParam();
    BattleView view = Map(c.map);
    Planner plan(view);
    auto p = plan.Probe(view.PlayerAnchor(), Dir::Up);
    EXPECT_EQ(p.hard, c.hard);
    EXPECT_EQ(p.frontBricks, c.frontBricks);
    EXPECT_EQ(p.sideBricks, c.sideBricks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StepProbe,
    ::testing::Values(ProbeCase{"Open", {"......", "......", "..P...", "......", "......"}, false, 0, 0},
                      ProbeCase{"BrickInFront", {"......", "...#..", "..P...", "......", "......"}, false, 1, 0},
                      // The probes reach half a cell past each side of the tank.
                      ProbeCase{"BrickBeside", {"......", ".#....", "..P...", "......", "......"}, false, 0, 1},
                      ProbeCase{"BrickTwoAway", {"......", "#.....", "..P...", "......", "......"}, false, 0, 0},
                      ProbeCase{"BrickTwoAhead", {"..##..", "......", "..P...", "......", "......"}, false, 0, 0},
                      ProbeCase{"Water", {"......", "..~~..", "..P...", "......", "......"}, true, 0, 0},
                      ProbeCase{"Steel", {"......", "....S.", "..P...", "......", "......"}, true, 0, 0},
                      ProbeCase{"MapEdge", {"..P...", "......", "......"}, true, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Planner, GoesAroundWater) {
    BattleView view = Map({
        "................",
        "................",
        "................",
        "................",
        "..~~~~~~~~~.....",
        "..~~~~~~~~~.....",
        "................",
        "................",
        "....P...........",
        "................",
    });
    Planner plan(view);
    // The probes reach a cell beyond the tank's side, so a row of cells above the water's edge
    // is still too close to drive along: the goal is two rows up.
    Anchor me = view.PlayerAnchor(), goal{1, 4};
    plan.Search(me);
    ASSERT_GT(plan.Cost(goal), 0) << "the way round the water's right end is open";
    Anchor at = me;
    for (Dir d : plan.Path(goal)) {
        ASSERT_TRUE(plan.Probe(at, d).Free()) << "every step of the way is free, none into the water";
        at = {at.r + bot::Dv(d), at.c + bot::Du(d)};
    }
    EXPECT_EQ(at, goal);
    EXPECT_GT(plan.Path(goal).size(), 14u) << "much longer than the seven rows straight up: it goes round";
}

TEST(Planner, WaterAllAcrossShutsTheWayAndBricksOnlySlowIt) {
    std::vector<std::string> lines = {
        "........", "........", "~~~~~~~~", "~~~~~~~~", "........", "........", "...P....", "........",
    };
    BattleView water = Map(lines);
    Planner wet(water);
    wet.Search(water.PlayerAnchor());
    EXPECT_LT(wet.Cost({0, 3}), 0);

    for (auto& l : lines)
        for (auto& ch : l)
            if (ch == '~') ch = '#';
    BattleView bricks = Map(lines);
    Planner dry(bricks);
    dry.Search(bricks.PlayerAnchor());
    EXPECT_GT(dry.Cost({0, 3}), 6 * bot::kStepTime) << "a brick wall is slower than open ground";
}

struct AimCase {
    const char* name;
    std::vector<std::string> map;
    std::optional<int> bricks;  // nullopt: no shot up reaches the enemy
};

class Aim : public ::testing::TestWithParam<AimCase> {};

TEST_P(Aim, ShotUpAtTheEnemy) {
    const auto& c = GetParam();
    BattleView view = Map(c.map);
    ASSERT_EQ(view.enemies.size(), 1u);
    Planner plan(view);
    auto& e = view.enemies[0];
    EXPECT_EQ(plan.ShotAt(view.PlayerAnchor(), Dir::Up, e.u, e.v, bot::kTankHalf), c.bricks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Aim,
    ::testing::Values(
        AimCase{"Clear", {"..E...", "......", "......", "..P...", "......"}, 0},
        AimCase{"ThroughTwoBrickRows", {"..E...", "......", "..##..", "...#..", "......", "..P...", "......"}, 2},
        AimCase{"OverWater", {"..E...", "......", "..~~..", "..P...", "......"}, 0},
        AimCase{"SteelInTheWay", {"..E...", "......", "...S..", "......", "..P...", "......"}, std::nullopt},
        AimCase{"NotInLine", {"E.....", "......", "......", "...P..", "......"}, std::nullopt},
        AimCase{"CastleInTheWay",
                {"..E.......", "..........", "...CC.....", "...CC.....", "..........", "..........", "..P.......",
                 ".........."},
                std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Aim, NeverShootsTheCastlesWall) {
    // A brick within two cells of the castle is its wall: no shot goes through it.
    BattleView view = Map({
        "..E.......",
        "..........",
        "..##......",
        "..........",
        ".....CC...",
        ".....CC...",
        "..........",
        "..........",
        "..........",
        "..P.......",
        "..........",
    });
    Planner plan(view);
    EXPECT_TRUE(plan.CastleWall(2, 3));
    EXPECT_FALSE(plan.ShotAt(view.PlayerAnchor(), Dir::Up, view.enemies[0].u, view.enemies[0].v, bot::kTankHalf));
}

// Plays a view: the tank steps where the brain drives while the way is free; shells are not
// simulated, a fire command ends the walk. Returns the fire's direction, or nullopt.
std::optional<Dir> DriveUntilFire(BattleView& view, int maxLooks, std::vector<Anchor>* visited = nullptr) {
    bot::Brain brain;
    for (int i = 0; i < maxLooks; ++i) {
        auto command = brain.Think(view, i * 0.05);
        if (command.fire) return view.player.facing;
        if (!command.move) continue;
        Planner plan(view);
        bool free = plan.Probe(view.PlayerAnchor(), *command.move).Free();
        view.player.facing = *command.move;
        if (free) {
            view.player.u += static_cast<float>(bot::Du(*command.move));
            view.player.v += static_cast<float>(bot::Dv(*command.move));
            if (visited) visited->push_back(view.PlayerAnchor());
        }
    }
    return std::nullopt;
}

TEST(Brain, ShootsThroughABrickWallAtAnEnemyInLine) {
    BattleView view = Map({
        "....E.....",
        "..........",
        "..######..",
        "..######..",
        "..........",
        "..........",
        "....P.....",
        "..........",
    });
    EXPECT_EQ(DriveUntilFire(view, 5), Dir::Up);
}

TEST(Brain, GoesAroundWaterToShootAndNeverAtItsCastle) {
    // The enemy is straight above the castle: the only shots come from beside it, round the
    // water, and none may cross the castle.
    BattleView view = Map({
        "....................",
        ".......E............",
        "....................",
        "....................",
        "..~~~~~~~~~~~~......",
        "..~~~~~~~~~~~~......",
        "....................",
        "....................",
        "....................",
        ".......CC...........",
        ".......CC...........",
        "....................",
        "....................",
        ".......P............",
        "....................",
    });
    std::vector<Anchor> visited;
    auto fired = DriveUntilFire(view, 200, &visited);
    ASSERT_TRUE(fired.has_value()) << "it found a spot to shoot from";
    Planner plan(view);
    auto& e = view.enemies[0];
    EXPECT_TRUE(plan.ShotAt(view.PlayerAnchor(), *fired, e.u, e.v, bot::kTankHalf).has_value())
        << "the shot is at the enemy";
    for (auto& a : visited)
        for (int dr = 0; dr < 2; ++dr)
            for (int dc = 0; dc < 2; ++dc) EXPECT_NE(view.At(a.r + dr, a.c + dc), bot::Tile::Water);
}

TEST(Brain, TakesAShellHeadOnOrStepsAside) {
    BattleView view = Map({
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "....P.....",
        "..........",
        "..........",
    });
    view.player.facing = Dir::Up;
    // A shell coming down the tank's line, half a second away.
    view.enemyShells.push_back({view.player.u, view.player.v - 9.0f, 0, 12.0f});
    bot::Brain brain;
    auto command = brain.Think(view, 0);
    EXPECT_TRUE(command.fire) << "facing it with no shell out: shoot it down";

    view.playerShells = 1;
    bot::Brain busy;
    command = busy.Think(view, 0);
    ASSERT_TRUE(command.move.has_value()) << "with its own shell still out, it steps out of the way";
    EXPECT_FALSE(bot::Vertical(*command.move));

    view.shielded = true;
    view.playerShells = 1;
    bot::Brain shielded;
    command = shielded.Think(view, 0);
    EXPECT_EQ(shielded.Reason(), "guard") << "a shield takes the hit: nothing to dodge";
}

TEST(BattleView, PictureRejectsRaggedLines) {
    EXPECT_FALSE(BattleView::FromPicture({"....", "..."}).has_value());
    EXPECT_FALSE(BattleView::FromPicture({}).has_value());
}

}  // namespace
