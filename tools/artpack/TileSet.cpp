// The sheet is cut from the same source pictures as the sprites, so the editor's view of a
// map and the game's can never drift apart.

#include "artpack/TileSet.h"

#include <array>
#include <string>
#include <utility>

#include "artpack/ArtError.h"

namespace artpack {

namespace {

constexpr int kCell = TileSet::kCellPixels;

// Values count from 1, row by row. With 14 columns, value 16 has index 15, so it lands in column 1
// of row 1.
void PutInSheet(PixelImage& sheet, int value, const PixelImage& piece) {
    const int index = value - 1;
    sheet.Blit(piece, (index % TileSet::kColumns) * kCell, (index / TileSet::kColumns) * kCell);
}

}  // namespace

// Sprites are added only after every group has passed its checks, so a bad group throws before any
// tile reaches the book.
PixelImage TileSet::Build(ArtBook& book) {
    constexpr int rows = (kValueCount + kColumns - 1) / kColumns;
    PixelImage sheet(kColumns * kCell, rows * kCell);
    // One extra element lets a tile value be its own index; element 0 stays unused.
    std::array<SpriteDef, kValueCount + 1> tiles;
    std::array<bool, kValueCount + 1> claimed{};

    for (const TileGroupDef& group : book.TileGroups()) {
        const int v = group.firstValue;
        // A group covers v, v + 1 and the two values below them. With 14 columns and 56 values the
        // last start that fits is 41, which reaches 56; 14 is refused because 15 lies on the next
        // row.
        if (v < 1 || v + kColumns + 1 > kValueCount || (v - 1) % kColumns == kColumns - 1)
            throw ArtError(group.origin + ": a group starting at " + std::to_string(v) +
                           " does not fit the 14-wide sheet of 56 values");
        const SpriteDef* source = book.FindSprite(group.sprite);
        if (source == nullptr) throw ArtError(group.origin + ": unknown sprite \"" + group.sprite + "\"");
        if (source->image.Width() != 2 * kCell || source->image.Height() != 2 * kCell)
            throw ArtError(group.origin + ": tile picture \"" + group.sprite + "\" must be 8 x 8");

        const std::array<int, 4> values = {v, v + 1, v + kColumns, v + kColumns + 1};
        for (int quarter = 0; quarter < 4; ++quarter) {
            const int value = values[quarter];
            // Groups may not overlap: one at 1 takes 1, 2, 15 and 16, so one at 2 fails on value
            // 2.
            if (claimed[value])
                throw ArtError(group.origin + ": tile value " + std::to_string(value) + " is already claimed");
            claimed[value] = true;
            const PixelImage piece = source->image.Crop((quarter % 2) * kCell, (quarter / 2) * kCell, kCell, kCell);
            PutInSheet(sheet, value, piece);
            SpriteDef& tile = tiles[value];
            // A split tile is its own quarter, centred. Otherwise all four values carry the full
            // picture with the pivot at the centre of its top-left quarter, since pivot y counts
            // from the bottom.
            tile.image = group.split ? piece : source->image;
            tile.pivotX = group.split ? 0.5 : 0.25;
            tile.pivotY = group.split ? 0.5 : 0.75;
            tile.origin = group.origin;
        }
    }

    for (int value = 1; value <= kValueCount; ++value) {
        SpriteDef& tile = tiles[value];
        tile.name = "tile_" + std::to_string(value);
        tile.group = "tiles";
        // Unclaimed values still get a transparent sprite, so each value from 1 to kValueCount has
        // a tile_N.
        if (!claimed[value]) {
            tile.image = PixelImage(kCell, kCell);
            tile.origin = "blank tile";
        }
        book.AddSprite(std::move(tile));
    }
    return sheet;
}

}  // namespace artpack
