// StageCanvas: the drawing surface the stage designer paints motifs on.
//
// Guarantees: everything painted is mirrored left to right across the castle's axis, so every
// stage is symmetric; the fixed places (frame, castle and wall, start and spawn areas) and the
// lanes marked to stay open can never be painted over; Build adds the castle wall and the steel
// ring and always gives whole, even-aligned 2 x 2 groups for steel, water and trees.
// Assumes: motifs speak in tiles, 2 x 2 cells each: tile (R, C) covers cells 2R..2R+1 and
// 2C..2C+1, the play field is tiles 1..26 both ways, and tile C mirrors to tile 27 - C.
#pragma once

#include <array>

#include "mapgen/StageMap.h"

namespace mapgen {

enum class Ground : unsigned char { Empty, Brick, Steel, Water, StillWater };

// Inclusive rectangle of tiles.
struct TileRect {
    int Top = 0;
    int Left = 0;
    int Bottom = -1;
    int Right = -1;
    int Height() const { return Bottom - Top + 1; }
    int Width() const { return Right - Left + 1; }
};

class StageCanvas {
public:
    static constexpr int Tiles = MapSize / 2;
    static constexpr int FirstTile = 1;
    static constexpr int LastTile = Tiles - 2;
    // The tile column just left of the mirror axis.
    static constexpr int MidTile = Tiles / 2 - 1;
    static constexpr int MirrorTile(int col) { return Tiles - 1 - col; }

    StageCanvas();

    // True for tiles of the frame, the castle with its wall, and the start and spawn areas.
    bool Reserved(int row, int col) const;
    // Marks a tile (and its mirror) as part of an open lane that motifs must leave alone.
    void KeepOpen(int row, int col);
    bool KeptOpen(int row, int col) const;
    bool AnyKeptOpen(const TileRect& rect) const;
    // True when a motif may paint the tile.
    bool Paintable(int row, int col) const;

    void PaintTile(int row, int col, Ground ground);
    void PaintTree(int row, int col);
    void ClearTile(int row, int col);
    // Bricks on single cells (cell coordinates), mirrored like tiles.
    void PaintBrickCell(int cellRow, int cellCol);
    // Bricks on some quarters of a tile: bit 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
    void PaintBrickQuarters(int row, int col, int quarterMask);

    Ground GroundAt(int cellRow, int cellCol) const;
    // The tile's ground, taken from its top-left cell (steel and water always fill a tile).
    Ground TileGround(int row, int col) const { return GroundAt(2 * row, 2 * col); }
    bool TreeAt(int row, int col) const;
    // True when nothing at all is painted on the tile.
    bool TileEmpty(int row, int col) const;

    StageMap Build() const;

private:
    static bool InsideField(int row, int col) {
        return row >= FirstTile && row <= LastTile && col >= FirstTile && col <= LastTile;
    }
    static int TileIndex(int row, int col) { return row * Tiles + col; }
    void PaintOneTile(int row, int col, Ground ground);
    void PaintOneBrick(int cellRow, int cellCol);

    std::array<Ground, CellCount> _ground{};
    std::array<bool, Tiles * Tiles> _trees{};
    std::array<bool, Tiles * Tiles> _reserved{};
    std::array<bool, Tiles * Tiles> _open{};
};

}  // namespace mapgen
