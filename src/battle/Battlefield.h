// Battlefield: the geometry every stage shares — the grid, the cell, the margin that places cell
// (0, 0) at the top left, the frame, and the anchor cells of the player, the enemies, the castle
// and the gift points. The battle's own fields (ManagerController::NumRow, NumCol, BlockSize,
// Margin) start from these values; code that must work without a battle falls back to them.
//
// Cell (r, c) is centred at (c * kCellSize - kMargin.x, -r * kCellSize - kMargin.y). A "corner
// point" of (r, c) is the point shared by cells (r, c) .. (r + 1, c + 1): where a 2 x 2 block or
// a tank stands.
#pragma once

#include "platform/Math.h"

namespace battlefield {

struct Cell {
    int row, col;
};

// Every map is kRows x kCols cells.
inline constexpr int kRows = 56;
inline constexpr int kCols = 56;
inline constexpr float kCellSize = 0.12f;
inline constexpr platform::Vec2 kMargin{3.30f, -3.30f};

// The map's side (kRows cells), the frame's width (rows and columns 0-1 and 54-55) and the
// distance from the map's centre to the frame's middle line.
inline constexpr float kMapSide = 6.72f;
inline constexpr float kFrameWidth = 0.24f;
inline constexpr float kFrameCentre = 3.24f;

// The castle: rows 50-53, columns 26-29.
inline constexpr platform::Vec2 kCastleCentre{0, -2.88f};
inline constexpr float kCastleSide = 0.48f;

// The player starts (and respawns) on this corner point.
inline constexpr Cell kPlayerStart{51, 21};
// Enemies spawn on the corner points of this row at the left, right and centre columns.
inline constexpr int kEnemySpawnRow = 3;
inline constexpr int kEnemySpawnLeftCol = 3;
inline constexpr int kEnemySpawnRightCol = 51;
inline constexpr int kEnemySpawnCentreCol = 27;
// Gifts land on corner points of rows and columns kGiftFirst .. kGiftLast.
inline constexpr int kGiftFirst = 4;
inline constexpr int kGiftLast = 49;

}  // namespace battlefield
