// The bot's planner and aim on small hand-made maps: what a step meets, what a shell meets, the
// way around water, shots through bricks but never through the castle or its wall, a pocket it
// could not drive out of, and the brain's choices on a view it moves through itself (the flank
// guard among them).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ViewPicture.h"
#include "bot/BattleView.h"
#include "bot/Brain.h"
#include "bot/Planner.h"

namespace {

using bot::Anchor;
using bot::BattleView;
using bot::Dir;
using bot::Planner;

using bot_test::Map;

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

TEST(Planner, AKeptPlannerAnswersAsAFreshOneWhateverItSearchedBefore) {
    // The bot keeps its planner while the map stays the same; searches from other starts, with
    // other steps avoided or side bricks hard, in between must not change an answer.
    BattleView view = Map({
        "..........",
        "..#.......",
        "..#..~~...",
        "..#..~~...",
        "..........",
        "....P.....",
        "..........",
    });
    Anchor me = view.PlayerAnchor(), other{0, 0};
    std::vector<Planner::AvoidStep> avoid{{me, Dir::Up}};
    Planner kept(view);
    kept.Search(me);
    kept.Search(other, avoid);
    kept.Search(me, {}, true);
    for (bool sideBricksHard : {false, true})
        for (const auto& shut : {std::vector<Planner::AvoidStep>{}, avoid}) {
            kept.Search(me, shut, sideBricksHard);
            Planner fresh(view);
            fresh.Search(me, shut, sideBricksHard);
            for (int r = 0; r < view.rows - 1; ++r)
                for (int c = 0; c < view.cols - 1; ++c) {
                    ASSERT_EQ(kept.Cost({r, c}), fresh.Cost({r, c})) << r << "," << c;
                    ASSERT_EQ(kept.Path({r, c}), fresh.Path({r, c})) << r << "," << c;
                }
        }
}

TEST(Planner, ToldOfChangedTilesItAnswersAsAFreshOne) {
    // The bot keeps its planner while bricks are shot away and tells it the cells: every probe,
    // pocket, way and shot must then be what a planner made on the new map gives, whether the
    // kept one had searched the whole map before or looked at a few spots only. One change at
    // a time, so that what is worked out again is only what is near it; then several at once.
    const std::vector<std::string> lines = {
        "..............", "..#....S......", "..#..~~.......", "..#..~~...##..", ".##.......#...", "...#..P.......",
        "..........#...", "....###.......", "..............", "......CC......", "......CC......",
    };
    struct Change {
        int r, c;
        bot::Tile to;
    };
    const std::vector<std::vector<Change>> rounds = {
        {{3, 10, bot::Tile::Free}},   // a brick shot away
        {{4, 1, bot::Tile::Free}},    // one of a pair
        {{5, 3, bot::Tile::Free}},    // beside the tank's column
        {{8, 6, bot::Tile::Brick}},   // a brick of the castle's wall, new
        {{0, 13, bot::Tile::Water}},  // at the map's edge
        {{7, 4, bot::Tile::Steel}, {7, 5, bot::Tile::Brick}, {2, 2, bot::Tile::Free}},  // several, one unchanged
    };
    auto expectAsFresh = [](const BattleView& view, Planner& kept, const std::string& when) {
        Planner fresh(view);
        ASSERT_LT(kept.Cost(view.PlayerAnchor()), 0) << "a told planner has no search until asked for one";
        // Every way from every start: a step whose cost or pocket was left as it was shows.
        for (int r0 = 0; r0 < view.rows - 1; ++r0)
            for (int c0 = 0; c0 < view.cols - 1; ++c0)
                for (bool sideBricksHard : {false, true}) {
                    kept.Search({r0, c0}, {}, sideBricksHard);
                    fresh.Search({r0, c0}, {}, sideBricksHard);
                    for (int r = 0; r < view.rows - 1; ++r)
                        for (int c = 0; c < view.cols - 1; ++c) {
                            ASSERT_EQ(kept.Cost({r, c}), fresh.Cost({r, c})) << when << ": " << r0 << "," << c0;
                            ASSERT_EQ(kept.Path({r, c}), fresh.Path({r, c})) << when << ": " << r0 << "," << c0;
                        }
                }
        for (int r = 0; r < view.rows - 1; ++r)
            for (int c = 0; c < view.cols - 1; ++c) {
                const Anchor a{r, c};
                ASSERT_EQ(kept.Pocket(a), fresh.Pocket(a)) << when << ": " << r << "," << c;
                for (Dir d : bot::kDirs) {
                    auto p = kept.Probe(a, d), q = fresh.Probe(a, d);
                    ASSERT_EQ(std::tie(p.hard, p.frontBricks, p.sideBricks),
                              std::tie(q.hard, q.frontBricks, q.sideBricks));
                    ASSERT_EQ(kept.ShotAt(a, d, 7, 1, bot::kTankHalf), fresh.ShotAt(a, d, 7, 1, bot::kTankHalf));
                    ASSERT_EQ(kept.Trace(a, d).stop, fresh.Trace(a, d).stop);
                    ASSERT_EQ(kept.Trace(a, d).bricks, fresh.Trace(a, d).bricks);
                    ASSERT_EQ(kept.CastleLine(a, d), fresh.CastleLine(a, d));
                    ASSERT_EQ(kept.EnemyCanStep(a, d), fresh.EnemyCanStep(a, d));
                }
            }
    };
    for (bool searchedBefore : {false, true}) {
        BattleView view = Map(lines);
        Planner kept(view);
        if (searchedBefore) {
            kept.Search(view.PlayerAnchor());
            kept.ShotAt(view.PlayerAnchor(), Dir::Up, 7, 1, bot::kTankHalf);
        } else {
            kept.Pocket({2, 3});
        }
        for (size_t round = 0; round < rounds.size(); ++round) {
            std::vector<std::pair<int, int>> cells;
            for (auto& ch : rounds[round]) {
                view.Set(ch.r, ch.c, ch.to);
                cells.emplace_back(ch.r, ch.c);
            }
            kept.TilesChanged(cells);
            expectAsFresh(view, kept, "round " + std::to_string(round));
            if (HasFatalFailure()) return;
        }
    }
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

// The flank guard. The enemy bound for the castle drives a cell a look (as fast as the tank)
// along its way until it stands where its shells reach the castle through the wall; the tank
// steps where the brain drives, and a fire command hits the enemy its shell meets. The bot starts
// far from the spots that see that enemy's way and near another enemy: hunting that one first,
// or the first where it is now, is too late.
struct FlankCase {
    const char* name;
    std::vector<std::string> map;
    size_t lane;    // the enemy bound for the castle, in the order of the picture's lines
    Dir drives;     // the way it drives
    Anchor firing;  // the first spot of its way from which it can fire at the castle
};

class FlankGuard : public ::testing::TestWithParam<FlankCase> {};

TEST_P(FlankGuard, HitsTheEnemyBeforeItCanFireAtTheCastle) {
    const auto& c = GetParam();
    BattleView view = Map(c.map);
    ASSERT_LT(c.lane, view.enemies.size());
    view.enemies[c.lane].facing = c.drives;
    size_t lane = c.lane;
    bot::Brain brain;
    std::vector<std::string> seen;
    for (int look = 0; look < 60; ++look) {
        Anchor at = BattleView::AnchorOf(view.enemies[lane].u, view.enemies[lane].v);
        ASSERT_FALSE(at == c.firing) << "the enemy stands at its firing spot, look " << look << ", the bot at "
                                     << view.PlayerAnchor().r << "," << view.PlayerAnchor().c << " after "
                                     << ::testing::PrintToString(seen);
        auto command = brain.Think(view, look * bot::kStepTime);
        if (seen.empty() || seen.back() != brain.Reason()) seen.push_back(brain.Reason());
        if (command.fire) {
            Planner plan(view);
            std::optional<size_t> hit;
            float nearest = 1e9f;
            for (size_t i = 0; i < view.enemies.size(); ++i) {
                float along = 0;
                auto bricks = plan.ShotAt(view.PlayerAnchor(), view.player.facing, view.enemies[i].u, view.enemies[i].v,
                                          bot::kTankHalf, &along);
                if (bricks == 0 && along < nearest) nearest = along, hit = i;
            }
            ASSERT_TRUE(hit.has_value()) << "every shot here is at an enemy in the clear";
            if (*hit == lane) return;
            view.enemies.erase(view.enemies.begin() + static_cast<long>(*hit));
            if (*hit < lane) --lane;
        } else if (command.move) {
            Planner plan(view);
            bool free = plan.Probe(view.PlayerAnchor(), *command.move).Free();
            view.player.facing = *command.move;
            if (free) {
                view.player.u += static_cast<float>(bot::Du(*command.move));
                view.player.v += static_cast<float>(bot::Dv(*command.move));
            }
        }
        view.enemies[lane].u += static_cast<float>(bot::Du(c.drives));
        view.enemies[lane].v += static_cast<float>(bot::Dv(c.drives));
    }
    FAIL() << "the bot never fired at the enemy bound for the castle: " << ::testing::PrintToString(seen);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlankGuard,
                         ::testing::Values(
                             // Down a side column hidden behind steel, to the castle's rows
                             // where one brick of the wall stands between it and the castle.
                             FlankCase{"DownASideColumnIntoTheCastlesRows",
                                       {
                                           "........................SS......", "........................SS......",
                                           "........................SS.E....", "........................SS......",
                                           "........................SS......", "........................SS......",
                                           "........................SS......", "........................SS......",
                                           "....E...................SS......", "........................SS......",
                                           "........................SS......", "........................SS......",
                                           "........................SS......", "........................SS......",
                                           "............P...........SS......", "........................SS......",
                                           "........................SS......", "........................SS......",
                                           "................................", "................................",
                                           ".............######.............", ".............#CCCC#.............",
                                           ".............#CCCC#.............", ".............#CCCC#.............",
                                           ".............#CCCC#.............", "................................",
                                       },
                                       0,
                                       Dir::Down,
                                       Anchor{20, 27}},
                             // Along a row hidden above steel, to the castle's columns.
                             FlankCase{"AlongARowIntoTheCastlesColumns",
                                       {
                                           "................................", "................................",
                                           "................................", "................................",
                                           "................................", "................................",
                                           "................................", "................................",
                                           "..............................E.", "................................",
                                           "....................SSSSSSSSSSSS", "....................SSSSSSSSSSSS",
                                           "................................", "................................",
                                           "................................", "................................",
                                           "...E............................", "................................",
                                           ".........P......................", "................................",
                                           ".............######.............", ".............#CCCC#.............",
                                           ".............#CCCC#.............", ".............#CCCC#.............",
                                           ".............#CCCC#.............", "................................",
                                       },
                                       0,
                                       Dir::Left,
                                       Anchor{8, 17}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Planner, NeverDrivesIntoAPocketItCannotLeave) {
    // Driving right along rows 3-4 is free, but from the spot at column 5 every way out has a
    // brick beside the tank that no shell from there reaches (the bricks at (2,7) and (5,4) are
    // beyond the tank's sides). The way straight through it would be the cheapest if the bricks
    // beside were only slow; the goal is reached round them instead.
    BattleView view = Map({
        "..............",
        "..............",
        ".......#......",
        ".......#......",
        "..............",
        "....#.........",
        "..............",
        "..............",
        "..............",
        "..............",
    });
    view.playerAlive = true;
    view.player = {5, 4, Dir::Right};  // on anchor (3, 4)
    Planner plan(view);
    Anchor pocket{3, 5};
    EXPECT_TRUE(plan.Pocket(pocket));
    EXPECT_FALSE(plan.Pocket(view.PlayerAnchor()));
    plan.Search(view.PlayerAnchor());
    EXPECT_GT(plan.Cost(pocket), 2 * bot::kStepTime) << "not by the free step beside it, only once a brick is shot";
    Anchor goal{3, 10};
    ASSERT_GT(plan.Cost(goal), 0);
    Anchor at = view.PlayerAnchor();
    for (Dir d : plan.Path(goal)) {
        at = {at.r + bot::Dv(d), at.c + bot::Du(d)};
        EXPECT_FALSE(at == pocket);
    }
}

TEST(Brain, NeverTurnsIntoAPocket) {
    // On its guard spot the bot turns to face up; with the way up free, that turn is a step, into
    // a spot whose every way out has a brick beside it.
    BattleView view = Map({
        "............",
        "............",
        "............",
        "....#..#....",
        "............",
        ".....P......",
        "....#..#....",
        "............",
        "............",
        "............",
        "............",
        "............",
        ".....CC.....",
        ".....CC.....",
        "............",
        "............",
    });
    view.player.facing = Dir::Down;
    Planner plan(view);
    ASSERT_TRUE(plan.Pocket({4, 5}));
    ASSERT_TRUE(plan.Probe(view.PlayerAnchor(), Dir::Up).Free());
    bot::Brain brain;
    auto command = brain.Think(view, 0);
    EXPECT_EQ(brain.Reason(), "guard");
    EXPECT_NE(command.move, std::optional<Dir>(Dir::Up));
}

TEST(BattleView, PictureRejectsRaggedLines) {
    EXPECT_FALSE(BattleView::FromPicture({"....", "..."}).has_value());
    EXPECT_FALSE(BattleView::FromPicture({}).has_value());
}

}  // namespace
