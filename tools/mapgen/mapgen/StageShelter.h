// StageShelter: how much the ground round the castle shelters it on a stage, chosen from the
// strength of the stage's wave row and the win rate the target curve asks of the stage
// (docs/difficulty/target-curve.md). What decides a battle is the row the player meets, not the
// stage's number: a stage of twenty plain tanks is easy whatever its place, a row rich in fast,
// quick-firing tanks is hard, and nearly every battle is lost by the castle. So the maps answer
// the row: the stronger the row and the higher the win rate asked, the more shelter.
//
// The levels, each from 2 on adding to the one before (EdgeMotifs::Shelter paints them):
//   0 open: the ground before the castle (tile rows 18-26) cleared, an open way down to it, and
//     the ground beside the castle (tile rows 23-26, columns 5-9) under trees, where a person
//     does not see the tank that comes to shoot the castle;
//   1 exposed: the same with only the approach (tile rows 22-26) cleared;
//   2 the approach as its style made it;
//   3 no trees on the approach (tile rows 19-26), a brick roof over the castle and brick flank
//     walls beside the start (tile column 9, rows 23-26) across the bottom rows, where most
//     castles fall;
//   4 the flank walls of steel in the bottom rows: no shot from the flanks reaches the castle;
//   5 a second roof of bricks right over the castle (tile row 23, columns 12-15);
//   6 that roof of steel: no shot from above reaches the castle either;
//   7 the flank yards sealed with steel (tile row 23, columns 1-8): enemies come at the castle
//     only down the two lanes of the start, where the player stands;
//   8 no trees anywhere: a person sees every tank.
//
// Guarantees: pure functions of the wave table and the stage number; RowStrength is the row's
// points over 100 (plain 1, fast 2, quick-firing 3, armoured 4, heavy 5 a tank: the game's own
// measure of a tank's strength), 20 for twenty plain tanks up to 100; ForStage is always a
// level from 0 to Max.
// Assumes: stage n plays wave row n - 1 (the stored "State" the Next button leaves).
#pragma once

namespace mapgen {

class StageShelter {
public:
    static constexpr int Max = 8;

    // The strength of wave row `row` (0-99) of the game's table.
    static int RowStrength(int row);
    // The human-like player's win rate the target curve asks of `stage`, in permille: the line
    // from 900 through stage 5.5 to 375 through stage 95.5.
    static int TargetPermille(int stage);
    // The shelter level for a row of `strength` and a target of `targetPermille`: every row
    // stronger than a few fast tanks among plain ones (strength 30 and up) gets the steel flank
    // walls and the brick roof (level 5), and up to the sealed flank yards (7) the higher the
    // target; the weak rows get shelter in proportion to the target above the curve's middle,
    // none (a bare castle) from there down, never more than a stronger row.
    static int Choose(int strength, int targetPermille);
    // The shelter level of `stage` (1-100): Choose's for its row and target, or the level the
    // report measured closest to the target on the stages where that lies two levels or more
    // from Choose's (their own bands make them far easier or harder than their row says).
    static int ForStage(int stage);
    // The fewest tiles between the pillars of the open field for a row of `strength`: two (a
    // tank passes between) for every row stronger than a few fast tanks among plain ones, one
    // (the pillars a wall) for the weak rows. Armoured and quick-firing tanks wear a player down
    // in the open field, far from the castle's shelter; pillars a tile apart wall the player
    // into their lines of fire, and the rows lost there (stages 90 and 92) were won two to three
    // times as often with the pillars two tiles apart. The weak rows keep the walls: twenty plain
    // tanks let through them took stage 52 from every run won to a third.
    static int PillarGap(int strength);
    // True when a stage with a target of `targetPermille` and a row of `strength`, on a field
    // that leaves `openLanes` tank-wide columns open from the spawns to the castle's approach,
    // gets a brick wall across the field's middle (MiddleWallRow, with gaps at the sides, the
    // quarters and the centre): from the curve's middle (61 %) down, every row stronger than a
    // few fast tanks among plain ones, on a field with more than eight open lanes. The early
    // stages' fields are open by design (StagePalette) and quick enough. The
    // enemies drive at random; on a field that open nothing turns them down to the player, the
    // last few roam the whole map, and the human-like player took twice its band's time to hunt
    // them down (stage 70, 150 s against 68 s); a wall with gaps sends them through a few
    // passages, as the walls and rivers of the band's quick stages do.
    static bool WallsOpenField(int targetPermille, int strength, int openLanes);
    // The tile row of that wall, and whether tile column `col` (1-26, mirrored) is one of its gaps.
    static constexpr int MiddleWallRow = 13;
    static bool MiddleWallGap(int col);
};

}  // namespace mapgen
