// TileSet: the map's tile pictures, "tile_1" … "tile_56", and the tile sheet for the editor.
//
// Tile value v is the sprite the game draws for that value and entry v − 1 of the sheet
// (14 entries a row, 4 × 4 pixels each). A 2 × 2 group v, v + 1, v + 14, v + 15 comes from one
// 8 × 8 source picture:
// - split (bricks): each value is its own 4 × 4 quarter, pivot at its centre;
// - whole (steel, water, trees): each value is the whole 8 × 8 picture with its pivot at the
//   centre of the top-left cell (0.25, 0.75), because the game draws a 2 × 2 block at its
//   anchor cell's centre and the picture must cover all four cells.
// The sheet always shows the quarters, so a map opened in the editor looks like the game.
// Values no group claims are blank (transparent) 4 × 4 tiles.
//
// Guarantees: every value 1 … 56 gets a sprite and a sheet entry; a group that is misplaced
// (off the sheet, across a row end, overlapping another) or whose picture is not 8 × 8 is an
// ArtError naming its line.
#pragma once

#include "artpack/ArtBook.h"
#include "artpack/PixelImage.h"

namespace artpack {

class TileSet {
public:
    static constexpr int kValueCount = 56;
    static constexpr int kColumns = 14;
    static constexpr int kCellPixels = 4;

    // Adds "tile_1" … "tile_56" to `book` from its tile groups and returns the tile sheet.
    static PixelImage Build(ArtBook& book);
};

}  // namespace artpack
