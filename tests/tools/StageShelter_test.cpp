// The shelter round the castle: how strong a wave row is, the win rate the curve asks of a stage,
// the level chosen from the two, and what each level does to the ground round the castle.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "mapgen/StageCanvas.h"
#include "mapgen/StageGenerator.h"
#include "mapgen/StagePalette.h"
#include "mapgen/StageShelter.h"

namespace mapgen {
namespace {

TEST(StageShelter, RowStrengthCountsEachTankByItsKind) {
    struct Case {
        int row;
        int strength;
        const char* what;
    };
    // The rows add up with plain, fast, quick-firing, armoured and heavy tanks at 1, 2, 3, 4 and
    // 5: row 0 is 18 + 4 = 22, row 2 is 2 + 10 + 30 + 12 = 54, row 90 is 4 + 6 + 12 + 32 + 5 = 59.
    // A row outside the table is clamped to its nearer end.
    const Case cases[] = {
        {0, 22, "18 plain and 2 fast tanks"},
        {50, 20, "twenty plain tanks, the weakest row"},
        {2, 54, "2 plain, 5 fast, 10 quick-firing, 3 armoured"},
        {90, 59, "4 plain, 3 fast, 4 quick-firing, 8 armoured, 1 heavy"},
        {-5, 22, "below the table: the first row"},
        {250, 49, "past the table: the last row"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StageShelter::RowStrength(c.row), c.strength) << "row " << c.row << ": " << c.what;
}

TEST(StageShelter, TargetFallsOnTheLineThroughTheBandsMiddles) {
    // The line runs from 900 at 5.5 to 375 at 95.5 and is flat beyond both ends, which is why a
    // stage need only be no higher than the one before. Stage 70, for example, gets 900 - 525 x
    // 64.5 / 90 = 523.75, rounded to 524.
    EXPECT_EQ(StageShelter::TargetPermille(1), 900);
    EXPECT_EQ(StageShelter::TargetPermille(5), 900);
    EXPECT_EQ(StageShelter::TargetPermille(50), 640);  // 900 - 525 x 44.5 / 90, rounded
    EXPECT_EQ(StageShelter::TargetPermille(96), 375);
    EXPECT_EQ(StageShelter::TargetPermille(100), 375);
    for (int stage = 2; stage <= StageGenerator::StageCount; ++stage)
        EXPECT_LE(StageShelter::TargetPermille(stage), StageShelter::TargetPermille(stage - 1)) << "stage " << stage;
}

TEST(StageShelter, MoreShelterForStrongerRowsAndHigherTargets) {
    // Each point is compared with the next step up in strength and in target, so together the
    // checks show that the level never drops along the grid. The last steps call Choose a little
    // past it, with strength 102 and target 925.
    for (int strength = 20; strength <= 100; strength += 2) {
        for (int target = 375; target <= 900; target += 25) {
            const int level = StageShelter::Choose(strength, target);
            EXPECT_GE(level, 0);
            EXPECT_LE(level, StageShelter::Max);
            EXPECT_GE(StageShelter::Choose(strength + 2, target), level) << strength << " " << target;
            EXPECT_GE(StageShelter::Choose(strength, target + 25), level) << strength << " " << target;
        }
    }
    struct Case {
        int strength;
        int target;
        int level;
        const char* what;
    };
    // Strength 30 is an edge: 29 still gets level 0 low on the curve, while 30 gets 5 even on the
    // lowest target.
    const Case cases[] = {
        {20, 375, 0, "the weakest row on the lowest target gets none"},
        {20, 610, 0, "twenty plain tanks from the curve's middle down: a bare castle"},
        {20, 640, 1, "twenty plain tanks just above the middle: the approach open, the flanks under trees"},
        {28, 755, 4, "a weak row half way up from the middle gets half"},
        {22, 900, 7, "the first row on the highest target gets all but the trees' clearing"},
        {29, 500, 0, "a weak row low on the curve"},
        {30, 375, 5, "any stronger row gets the steel flanks and a roof, whatever the target"},
        {40, 760, 6, "a strong row high on the curve gets the steel roof"},
        {40, 900, 7, "a strong row at the top gets the sealed yards"},
    };
    for (const Case& c : cases) EXPECT_EQ(StageShelter::Choose(c.strength, c.target), c.level) << c.what;
    // The stages as the generator makes them: the rule on its row, or the level measured on it.
    EXPECT_EQ(StageShelter::ForStage(1), 7);
    // By the target line stage 52 asks for 629 and stage 54 for 617. Both rows have strength 20,
    // whose level goes from 0 to 1 between 610 and 640, so these two pin that edge more closely.
    EXPECT_EQ(StageShelter::ForStage(52), 1) << "row 51: twenty plain tanks";
    EXPECT_EQ(StageShelter::ForStage(54), 0) << "row 53: twenty plain tanks, lower on the curve";
    EXPECT_EQ(StageShelter::ForStage(53), 2) << "measured: at a bare castle even the expert loses it";
    EXPECT_EQ(StageShelter::ForStage(62), StageShelter::Max) << "measured: far harder than its row";
}

TEST(StageShelter, PillarsStandApartForTheRowsThatWearAPlayerDown) {
    struct Case {
        int stage;
        int gap;
        const char* what;
    };
    const Case cases[] = {
        {1, 1, "row 0: 18 plain and 2 fast tanks keep the pillars a wall"},
        {52, 1, "row 51: twenty plain tanks, the same"},
        {2, 2, "row 1, quick-firing and armoured tanks: a tank passes between"},
        {90, 2, "row 89, armoured and a heavy one: the same"},
    };
    for (const Case& c : cases) {
        // Rows count from 0 and stages from 1, hence stage - 1. The gap is asked for twice, from
        // the rule and from the stage's palette, so the two can't drift apart.
        EXPECT_EQ(StageShelter::PillarGap(StageShelter::RowStrength(c.stage - 1)), c.gap) << c.what;
        EXPECT_EQ(StagePalette::ForStage(c.stage, 0).PillarGap, c.gap) << "stage " << c.stage << ": " << c.what;
    }
    EXPECT_EQ(StageShelter::PillarGap(29), 1);
    EXPECT_EQ(StageShelter::PillarGap(30), 2) << "the same edge as the shelter's strong rows";
}

TEST(StageShelter, WallsOnlyTheOpenFieldsOfStrongRowsFromTheCurvesMiddleDown) {
    struct Case {
        int targetPermille;
        int strength;
        int openLanes;
        bool walled;
        const char* what;
    };
    // All three conditions must hold: a target of at most 610, a strength of at least 30 and at
    // least nine open lanes. The second case sits on all three edges, and each refused case breaks
    // just one of them.
    const Case cases[] = {
        {524, 46, 9, true, "stage 70: a strong row, nine open lanes"},
        {610, 30, 9, true, "the edges: the curve's middle, the weakest strong row, nine lanes"},
        {611, 46, 9, false, "above the curve's middle: early fields are open by design"},
        {900, 54, 11, false, "stage 11's open field stays"},
        {524, 29, 9, false, "a weak row: twenty plain tanks are quick on any field"},
        {524, 46, 8, false, "eight open lanes: not open enough"},
        {375, 59, 3, false, "a field of three lanes, the usual"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StageShelter::WallsOpenField(c.targetPermille, c.strength, c.openLanes), c.walled) << c.what;
}

TEST(StageShelter, TheMiddleWallHasFiveMirroredWaysThrough) {
    struct Case {
        int col;
        bool gap;
    };
    // The mirror of column c is 27 - c, so 1 pairs with 26, 4 and 5 with 23 and 22, and 13 with
    // 14. That makes the five ways: a single tile at either side and three of two tiles.
    const Case cases[] = {{1, true},   {2, false},  {3, false}, {4, true},   {5, true},
                          {6, false},  {12, false}, {13, true}, {14, true},  {15, false},
                          {21, false}, {22, true},  {23, true}, {24, false}, {26, true}};
    for (const Case& c : cases) EXPECT_EQ(StageShelter::MiddleWallGap(c.col), c.gap) << "column " << c.col;
}

TEST(StageShelter, OnlyStages70And87GetTheMiddleWall) {
    for (const GeneratedStage& stage : StageGenerator().GenerateAll()) {
        const bool walled = stage.Motifs.find("wall:middle") != std::string::npos;
        EXPECT_EQ(walled, stage.Number == 70 || stage.Number == 87) << "stage " << stage.Number << ": " << stage.Motifs;
        if (stage.Number != 70) continue;
        // Stage 70's middle row was empty: the wall stands whole but for its gaps.
        const int row = 2 * StageShelter::MiddleWallRow;
        // Tile column c starts at cell 2c, so one cell stands for each tile. The two sides must
        // agree both ways: brick in every column that isn't a gap, and no brick in a gap.
        for (int col = StageCanvas::FirstTile; col <= StageCanvas::LastTile; ++col)
            EXPECT_EQ(stage.Map.Terrain(row, 2 * col) == TileKind::Brick, !StageShelter::MiddleWallGap(col))
                << "column " << col;
    }
}

// Spots of an enemy tank on its lattice (odd cells, not on steel or water) from which its shell
// reaches the castle with no steel on the way (bricks only hold it up): the more shelter, the
// fewer.
int OpenFiringSpots(const StageMap& map) {
    // Bricks count as ground for the tank, since they only hold it up; any other kind that isn't
    // empty keeps it out.
    auto hard = [&](int row, int col) {
        const TileKind kind = map.Terrain(row, col);
        return kind != TileKind::Empty && kind != TileKind::Brick;
    };
    // All four bounds are included. An empty range, as when the tank stands right against the
    // castle, holds no steel and so leaves the shot open.
    auto steelIn = [&](int top, int left, int bottom, int right) {
        for (int row = top; row <= bottom; ++row)
            for (int col = left; col <= right; ++col)
                if (map.Terrain(row, col) == TileKind::Steel) return true;
        return false;
    };
    int spots = 0;
    for (int row = FieldFirst + 1; row + 1 <= FieldLast; row += 2) {
        for (int col = FieldFirst + 1; col + 1 <= FieldLast; col += 2) {
            if (hard(row, col) || hard(row + 1, col) || hard(row, col + 1) || hard(row + 1, col + 1)) continue;
            // One shared row is enough: the tank's two rows only have to overlap the castle's. The
            // next line does the same for columns.
            const bool besideRows = row <= CastleCells.Bottom && row + 1 >= CastleCells.Top;
            const bool aboveCols = col <= CastleCells.Right && col + 1 >= CastleCells.Left;
            // The strip searched is as wide as the tank and runs from the cell after it to the
            // cell before the castle: a tank at column 11 starts at 13. One steel cell anywhere in
            // the strip closes the spot. A spot below the castle matches no branch and isn't
            // counted.
            if (besideRows && col + 1 < CastleCells.Left)
                spots += steelIn(row, col + 2, row + 1, CastleCells.Left - 1) ? 0 : 1;
            else if (besideRows && col > CastleCells.Right)
                spots += steelIn(row, CastleCells.Right + 1, row + 1, col - 1) ? 0 : 1;
            else if (aboveCols && row + 1 < CastleCells.Top)
                spots += steelIn(row + 2, col, CastleCells.Top - 1, col + 1) ? 0 : 1;
        }
    }
    return spots;
}

TEST(StageShelter, EachLevelClosesMoreOfTheCastleAndLeavesTheBandsAlone) {
    for (int stage : {2, 15, 47, 92}) {
        // The level is forced through the generator's second argument, in place of the one the
        // stage would get, so maps[n] is the same stage at level n.
        std::vector<StageMap> maps;
        for (int level = 0; level <= StageShelter::Max; ++level)
            maps.push_back(StageGenerator(StageGenerator::DefaultSeed, level).Generate(stage).Map);
        // Level 2 is the yardstick because it lies between the levels that hide the castle's
        // ground under trees (0 and 1) and those that clear it (3 and up).
        const StageMap& styled = maps[2];
        for (int level = 0; level <= StageShelter::Max; ++level) {
            const StageMap& map = maps[level];
            SCOPED_TRACE("stage " + std::to_string(stage) + ", level " + std::to_string(level));
            // A step may change only bricks or trees, which the count doesn't see, so an equal
            // count is allowed here. Level 4 turns the flanks to steel, which must close at least
            // one spot, hence the strict check against level 3.
            if (level > 0) {
                EXPECT_LE(OpenFiringSpots(map), OpenFiringSpots(maps[level - 1]));
            }
            if (level >= 4) {
                EXPECT_LT(OpenFiringSpots(map), OpenFiringSpots(maps[3]));
            }
            // Above the ground before the castle (tile row 18, cell row 36) the stage is the same
            // at every level, but for steel or water the repair turned into bricks on another
            // route to the castle.
            for (int row = 0; row < 36; ++row) {
                for (int col = 0; col < MapSize; ++col) {
                    const TileKind here = map.Terrain(row, col);
                    const TileKind there = styled.Terrain(row, col);
                    // True when exactly one of the two is brick: steel against brick passes, steel
                    // against empty ground or water doesn't.
                    const bool softened = (here == TileKind::Brick) != (there == TileKind::Brick);
                    if (here != there) {
                        ASSERT_TRUE(softened) << row << "," << col;
                    }
                    if (level < 8) {
                        ASSERT_EQ(map.HasTree(row, col), styled.HasTree(row, col)) << row << "," << col;
                    }
                }
            }
            // Levels 0 and 1 hide the ground beside the castle under trees, 3 and up clear the
            // approach of them; above it the trees are the stage's own up to level 7.
            for (int row = 38; row <= FieldLast; ++row) {
                for (int col = FieldFirst; col <= FieldLast; ++col) {
                    if (level >= 3) {
                        EXPECT_FALSE(map.HasTree(row, col)) << row << "," << col;
                    }
                    if (level <= 1 && row >= 46 && col >= 10 && col <= 19) {
                        EXPECT_TRUE(map.HasTree(row, col));
                    }
                }
            }
            // The flank walls beside the start (tile column 9 = cells 18-19): bricks at 3, steel
            // from 4; the roof right over the castle: bricks at 5, steel from 6; the yards sealed
            // at 7.
            const TileKind flank = map.Terrain(50, 18);
            if (level >= 3) {
                EXPECT_EQ(flank, level == 3 ? TileKind::Brick : TileKind::Steel);
            }
            const TileKind cap = map.Terrain(46, 27);
            if (level >= 5) {
                EXPECT_EQ(cap, level == 5 ? TileKind::Brick : TileKind::Steel);
            }
            if (level < 5) {
                EXPECT_NE(cap, TileKind::Steel);
            }
            // One comparison covers both sides: steel from level 7 on, and no steel before it.
            EXPECT_EQ(map.Terrain(46, 4) == TileKind::Steel, level >= 7);
            // Level 8: no tree anywhere.
            if (level == 8) {
                for (int row = 0; row < MapSize; ++row)
                    for (int col = 0; col < MapSize; ++col) EXPECT_FALSE(map.HasTree(row, col)) << row << "," << col;
            }
            // The start's columns never get steel on the approach: the player always has a way up.
            for (int row = 44; row <= FieldLast; ++row)
                for (int col = 20; col <= 23; ++col)
                    EXPECT_NE(map.Terrain(row, col), TileKind::Steel) << row << "," << col;
        }
        // Integer division makes this slightly stricter for odd counts: 9 spots at level 0 give 4,
        // so at most 3 may remain at the top level.
        EXPECT_LT(OpenFiringSpots(maps[StageShelter::Max]), OpenFiringSpots(maps[0]) / 2) << "stage " << stage;
    }
}

TEST(StageShelter, EveryShippedStageGetsTheLevelOfItsRow) {
    for (const GeneratedStage& stage : StageGenerator().GenerateAll()) {
        // The search is for a piece of text, so it needs levels of one digit: shelter:1 would also
        // be found in shelter:10.
        const std::string mark = "shelter:" + std::to_string(StageShelter::ForStage(stage.Number));
        EXPECT_NE(stage.Motifs.find(mark), std::string::npos) << "stage " << stage.Number << ": " << stage.Motifs;
    }
}

}  // namespace
}  // namespace mapgen
