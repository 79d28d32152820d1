// The human-like player's timing and eyes: it decides on its cadence, on what it saw a reaction
// time before, does not see tanks under trees, lines up by whole cells, and plays sensibly on
// hand-made maps (it shoots an enemy in line, never through its own castle).
#include "bot/HumanPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ViewPicture.h"
#include "bot/Planner.h"

namespace {

using bot::BattleView;
using bot::Dir;
using bot::HumanPlayer;

using bot_test::Map;

// Runs the player over frames [first, last) on the view `at(frame)` gives, as the autopilot
// does; returns the frames it decided at and the first one it fired at (-1: none).
struct Played {
    std::vector<long> decisions;
    long firstFire = -1;
};
template <class ViewAt>
Played Play(HumanPlayer& human, long first, long last, ViewAt at) {
    Played out;
    for (long frame = first; frame < last; ++frame) {
        BattleView view = at(frame);
        if (human.LooksAt(frame)) human.Look(frame, view);
        if (!human.DecidesAt(frame)) continue;
        out.decisions.push_back(frame);
        if (human.Decide(frame, view).fire && out.firstFire < 0) out.firstFire = frame;
    }
    return out;
}

// One whole step a decision where the way is free, as a key held for a cell; a turn where not.
void KeyACell(BattleView& view, Dir d) {
    bool free = bot::Planner(view).Probe(view.PlayerAnchor(), d).Free();
    view.player.facing = d;
    if (free) {
        view.player.u += static_cast<float>(bot::Du(d));
        view.player.v += static_cast<float>(bot::Dv(d));
    }
}

const std::vector<std::string> kOpenField = {
    "..........", "..........", "..........", "..........", "..........",
    "..........", "..........", "....P.....", "..........", "..........",
};

TEST(HumanPlayer, DecidesOnItsCadenceAReactionTimeAfterItLooks) {
    HumanPlayer human;
    const auto& timing = human.Timing();
    BattleView view = Map(kOpenField);
    auto played = Play(human, 100, 400, [&](long) { return view; });
    ASSERT_GT(played.decisions.size(), 10u);
    EXPECT_EQ(played.decisions.front(), 100 + timing.reactionFrames) << "the first look was at frame 100";
    for (size_t i = 1; i < played.decisions.size(); ++i) {
        long gap = played.decisions[i] - played.decisions[i - 1];
        EXPECT_EQ(gap, timing.cadence[(i - 1) % timing.cadence.size()]) << "decision " << i;
        EXPECT_GE(gap, 9) << "no faster than 150 ms";
        EXPECT_LE(gap, 12) << "no slower than 200 ms";
    }
}

TEST(HumanPlayer, FiresAtAnEnemyOnlyAReactionTimeAfterItAppears) {
    HumanPlayer human;
    BattleView empty = Map(kOpenField);
    BattleView enemy = empty;
    enemy.enemies.push_back({5, 1, Dir::Down});  // straight above the tank, in line
    const long appears = 200;
    auto played = Play(human, 100, 400, [&](long frame) { return frame < appears ? empty : enemy; });
    ASSERT_GE(played.firstFire, 0) << "it shoots the enemy in line";
    EXPECT_GE(played.firstFire, appears + human.Timing().reactionFrames);
    EXPECT_LE(played.firstFire, appears + human.Timing().reactionFrames + 12) << "at the first decision it can";
}

TEST(HumanPlayer, DoesNotSeeATankUnderTreesAndSeesWholeCells) {
    BattleView view = Map({
        "..TT......",
        "..TT......",
        ".....T....",
        "..........",
    });
    view.enemies.push_back({3, 1, Dir::Down});     // on the four tree cells
    view.enemies.push_back({6.3f, 2, Dir::Down});  // one of its cells under a tree
    view.enemyShells.push_back({4.4f, 3.1f, 0, 12});
    auto seen = bot::SeenByAPerson(view);
    ASSERT_EQ(seen.enemies.size(), 1u) << "the tank under the trees is hidden";
    EXPECT_EQ(seen.enemies[0].u, 6) << "lined up by the whole cell";
    EXPECT_EQ(seen.enemies[0].v, 2);
    EXPECT_EQ(seen.enemyShells[0].u, 4.5f) << "shells to the half cell";
}

TEST(HumanPlayer, NeverShootsThroughItsOwnCastle) {
    // The enemy is straight above, the castle between: the shots come from beside it.
    BattleView view = Map({
        "............",
        ".....E......",
        "............",
        "............",
        ".....CC.....",
        ".....CC.....",
        "............",
        "............",
        ".....P......",
        "............",
    });
    HumanPlayer human;
    bot::Planner plan(view);
    for (long frame = 0; frame < 2000; ++frame) {
        if (human.LooksAt(frame)) human.Look(frame, view);
        if (!human.DecidesAt(frame)) continue;
        auto command = human.Decide(frame, view);
        if (command.fire) {
            bot::Planner now(view);
            auto& e = view.enemies[0];
            ASSERT_TRUE(now.ShotAt(view.PlayerAnchor(), view.player.facing, e.u, e.v, bot::kTankHalf).has_value())
                << "a shot is lined up at the enemy, clear of the castle";
            return;
        }
        if (command.move) KeyACell(view, *command.move);
    }
    FAIL() << "it never lined up a shot";
}

// Plays the same view over frames [0, last), turning and stepping the tank a whole cell a
// decision as a key held for a cell does; returns the facing at every press of fire.
std::vector<Dir> FacingsAtFire(HumanPlayer& human, BattleView& view, long last) {
    std::vector<Dir> out;
    for (long frame = 0; frame < last; ++frame) {
        if (human.LooksAt(frame)) human.Look(frame, view);
        if (!human.DecidesAt(frame)) continue;
        auto command = human.Decide(frame, view);
        if (command.fire) out.push_back(view.player.facing);
        if (command.move) view.player.facing = *command.move;
    }
    return out;
}

TEST(HumanPlayer, ExpectsATankHeldUpByItsOwnToStayWhereItIs) {
    // The enemy beside the tank faces it and cannot drive on: it stands, and it is shot there,
    // not where it would be had it driven on through the tank (where nothing is).
    BattleView view = Map({
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..E.P.....",
        "..........",
        "..........",
    });
    view.enemies[0].facing = Dir::Right;
    HumanPlayer human;
    auto fired = FacingsAtFire(human, view, 120);
    ASSERT_FALSE(fired.empty()) << "it shoots the enemy beside it";
    for (Dir d : fired) EXPECT_EQ(d, Dir::Left) << "every shot at the enemy, none into the empty field";
}

TEST(HumanPlayer, KeysItsStepsClearOfShellsItHasSeen) {
    // On its way up to the guard spot above the castle, and a shell is seen flying across the
    // row the second step would enter; or it dodges a shell coming down its column, two cells
    // aside needed: the run stops short of the shell's way, the dodge goes on until clear of it.
    const std::vector<std::string> field = {
        "................", "................", "................", "................",
        "................", "................", "................", "................",
        "................", "................", "................", "................",
        ".......P........", "................", ".......CC.......", ".......CC.......",
    };
    struct Case {
        const char* name;
        bot::ShellSeen shell;
        Dir first;               // the decision's step
        bot::Anchor next;        // where the tank stands after it
        std::optional<Dir> key;  // the key held on from there
    };
    const Case cases[] = {
        {"a shell across the way", {4.0f, 9.5f, 10, 0}, Dir::Up, {11, 7}, std::nullopt},
        {"a shell down the column", {8.5f, 3.0f, 0, 12}, Dir::Left, {12, 6}, Dir::Left},
    };
    for (const auto& c : cases) {
        BattleView view = Map(field);
        view.enemyShells.push_back(c.shell);
        HumanPlayer human;
        human.Look(0, view);
        long at = human.Timing().reactionFrames;
        ASSERT_TRUE(human.DecidesAt(at)) << c.name;
        auto command = human.Decide(at, view);
        ASSERT_EQ(command.move, std::optional<Dir>(c.first)) << c.name << ": " << human.Mind().Reason();
        EXPECT_EQ(human.KeyFor(view.PlayerAnchor()), std::optional<Dir>(c.first)) << c.name;
        EXPECT_EQ(human.KeyFor(c.next), c.key) << c.name;
    }
}

TEST(HumanPlayer, DoesNotStepSideOnIntoAnEnemysBarrel) {
    // Two enemies on the row above face each other across the tank's column, as they drive at
    // it: it may shoot them, or come at one face to face, but it never stands in their line
    // turned aside.
    BattleView view = Map({
        "..............",
        "..............",
        "..............",
        "..............",
        ".E.........E..",
        "..............",
        "......P.......",
        "..............",
        "..............",
        "..............",
    });
    view.enemies[0].facing = Dir::Right;
    view.enemies[1].facing = Dir::Left;
    HumanPlayer human;
    for (long frame = 0; frame < 600; ++frame) {
        if (human.LooksAt(frame)) human.Look(frame, view);
        if (!human.DecidesAt(frame)) continue;
        auto command = human.Decide(frame, view);
        if (!command.move) continue;
        KeyACell(view, *command.move);
        for (const auto& e : view.enemies) {
            bool inRow = std::abs(e.v - view.player.v) < 2;
            ASSERT_FALSE(inRow && view.player.facing != bot::Opposite(e.facing))
                << "at frame " << frame << " it stands side-on in the line of the enemy at u " << e.u;
        }
    }
}

}  // namespace
