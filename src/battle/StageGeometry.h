// StageGeometry: the fixed places of every Ironmoor battlefield, in cell coordinates.
//
// Guarantees: one source for the grid size, the frame, the castle with its ring and wall, the
// player's start and the three enemy spawns, so the map tools, the validator and the game's editor
// can never disagree about them; the grid, the start and the spawns are the game's own
// (battle/Battlefield.h), so the maps can never disagree with the battle. Everything is
// constexpr and free of state.
// Assumes: the 56 x 56 grid of the game, row 0 at the top; a 2 x 2 object (tank, steel, water,
// tree, ring block) is named by its top-left cell.
#pragma once

#include <array>

#include "battle/Battlefield.h"

namespace stagerules {

static_assert(battlefield::kRows == battlefield::kCols, "the stages are square");
inline constexpr int MapSize = battlefield::kRows;
inline constexpr int CellCount = MapSize * MapSize;
// The frame is rows and columns 0-1 and 54-55; the play field is everything inside it.
inline constexpr int FieldFirst = 2;
inline constexpr int FieldLast = 53;

struct Cell {
    int Row = 0;
    int Col = 0;
    friend constexpr bool operator==(const Cell&, const Cell&) = default;
};

// Inclusive rectangle of cells.
struct CellRect {
    int Top = 0;
    int Left = 0;
    int Bottom = -1;
    int Right = -1;

    constexpr bool Contains(int row, int col) const {
        return row >= Top && row <= Bottom && col >= Left && col <= Right;
    }
    constexpr bool Contains(Cell cell) const { return Contains(cell.Row, cell.Col); }
    // The rectangle grown by `margin` cells on every side.
    constexpr CellRect Grown(int margin) const {
        return {Top - margin, Left - margin, Bottom + margin, Right + margin};
    }
};

constexpr int CellIndex(int row, int col) { return row * MapSize + col; }
constexpr bool InsideMap(int row, int col) { return row >= 0 && row < MapSize && col >= 0 && col < MapSize; }
constexpr bool InFrame(int row, int col) {
    return row < FieldFirst || row > FieldLast || col < FieldFirst || col > FieldLast;
}
// The column that mirrors `col` across the castle's vertical axis.
constexpr int MirrorCol(int col) { return MapSize - 1 - col; }

// The castle object stands on these cells; the terrain under it stays empty.
inline constexpr CellRect CastleCells{50, 26, 53, 29};
// The eight 2 x 2 groups of the castle ring (steel in "RockProtect", bricks in "Terrain").
inline constexpr std::array<Cell, 8> RingAnchors{
    {{48, 24}, {48, 26}, {48, 28}, {48, 30}, {50, 24}, {52, 24}, {50, 30}, {52, 30}}};
// The box that holds the castle and its wall.
inline constexpr CellRect CastleWithWall{48, 24, 53, 31};

// A 2 x 2 tank block named by its top-left cell.
constexpr CellRect TankCells(Cell topLeft) { return {topLeft.Row, topLeft.Col, topLeft.Row + 1, topLeft.Col + 1}; }

inline constexpr Cell PlayerStart{battlefield::kPlayerStart.row, battlefield::kPlayerStart.col};
inline constexpr std::array<Cell, 3> EnemySpawns{{{battlefield::kEnemySpawnRow, battlefield::kEnemySpawnLeftCol},
                                                  {battlefield::kEnemySpawnRow, battlefield::kEnemySpawnCentreCol},
                                                  {battlefield::kEnemySpawnRow, battlefield::kEnemySpawnRightCol}}};
// Start and spawn areas keep this many free cells around the tank block.
inline constexpr int SpawnMargin = 1;

constexpr CellRect PlayerArea() { return TankCells(PlayerStart).Grown(SpawnMargin); }
constexpr CellRect EnemyArea(int spawn) { return TankCells(EnemySpawns[spawn]).Grown(SpawnMargin); }

constexpr bool InCastleWall(int row, int col) {
    return CastleWithWall.Contains(row, col) && !CastleCells.Contains(row, col);
}

}  // namespace stagerules
