/*
 * Fills a band of the left half with compact objects. Apart from Studs, which runs its own loop,
 * the methods first draw size, spacing and materials, then hand PlaceInRows a callback that paints
 * one object from its top left tile, so the objects of one band share the same look. Canvas,
 * random source and palette all come from the shared context. Since the draws follow one another
 * on the same source, adding, removing or reordering one changes what a given seed produces from
 * there on.
 */
#include "mapgen/BlockMotifs.h"

#include <algorithm>

namespace mapgen {

// The drawn index is itself the gap in tiles: 0, 1 or 2 with weights 3, 2 and 2, so the objects
// join at the axis in three draws out of seven.
int BlockMotifs::AxisGap() {
    // Joined middle objects make one big central piece; a gap makes a central lane.
    return _ctx.Random.Weighted({3, 2, 2});
}

void BlockMotifs::Bases(const TileRect& band) {
    StageRandom& random = _ctx.Random;
    const int width = random.Between(2, 3);
    const int height = std::min(band.Height(), random.Between(2, 3));
    // Denser palettes narrow the range by integer division: Density 2 gives a spacing of 1 or 2,
    // Density 4 always 1.
    const int spacing = random.Between(1, 3 - _ctx.Palette.Density / 2);
    const bool rounded = random.Chance(400);
    const bool core = random.Chance(_ctx.Palette.SteelPermille);
    const bool treeCore = !core && _ctx.TreeHere();
    PlaceInRows(_ctx.Canvas, band, width, height, spacing, AxisGap(), [&](int top, int left) {
        for (int row = top; row < top + height; ++row)
            for (int col = left; col < left + width; ++col) _ctx.Canvas.PaintTile(row, col, Ground::Brick);
        // Only a 3 by 3 base has a middle tile to hold the core. Smaller bases carry their steel
        // in the top tile nearest the axis and get no tree.
        if (width == 3 && height == 3) {
            if (core) _ctx.Canvas.PaintTile(top + 1, left + 1, Ground::Steel);
            if (treeCore) _ctx.Canvas.PaintTree(top + 1, left + 1);
        } else if (core) {
            _ctx.Canvas.PaintTile(top, left + width - 1, Ground::Steel);
        }
        if (!rounded) return;
        // Knock one quarter off each outer corner: the base reads as a rounded block.
        const int bottom = top + height - 1;
        const int right = left + width - 1;
        // Bits of keepMask, from the lowest: upper left, upper right, lower left, lower right.
        // 0b1110 thus drops the upper left quarter. Tiles that are not brick are left alone, so a
        // steel corner stays whole.
        auto trim = [&](int row, int col, int keepMask) {
            // The middle tile joins its mirror image; a notch there would split the piece.
            if (col == StageCanvas::MidTile || _ctx.Canvas.TileGround(row, col) != Ground::Brick) return;
            _ctx.Canvas.ClearTile(row, col);
            _ctx.Canvas.PaintBrickQuarters(row, col, keepMask);
        };
        trim(top, left, 0b1110);
        trim(top, right, 0b1101);
        trim(bottom, left, 0b1011);
        trim(bottom, right, 0b0111);
    });
}

// Hollow 3 by 3 blocks with one door, which faces the same way throughout the band. They need
// three rows; a lower band gets Bases instead.
void BlockMotifs::Bunkers(const TileRect& band) {
    StageRandom& random = _ctx.Random;
    if (band.Height() < 3) {
        Bases(band);
        return;
    }
    const int spacing = random.Between(1, 2);
    const bool openUp = random.Chance(500);
    const bool steelCorners = random.Chance(200 + _ctx.Palette.SteelPermille);
    const bool tree = _ctx.TreeHere();
    PlaceInRows(_ctx.Canvas, band, 3, 3, spacing, AxisGap(), [&](int top, int left) {
        for (int dr = 0; dr < 3; ++dr) {
            for (int dc = 0; dc < 3; ++dc) {
                const bool centre = dr == 1 && dc == 1;
                // The door is the middle tile of the top or bottom side. With the open centre
                // behind it, seven of the nine tiles are walled.
                const bool door = dc == 1 && dr == (openUp ? 0 : 2);
                if (centre || door) continue;
                const bool corner = dr != 1 && dc != 1;
                _ctx.Canvas.PaintTile(top + dr, left + dc, corner && steelCorners ? Ground::Steel : Ground::Brick);
            }
        }
        if (tree) _ctx.Canvas.PaintTree(top + 1, left + 1);
    });
}

// Rings need three rows too, but fall back to Crosses.
void BlockMotifs::Rings(const TileRect& band) {
    StageRandom& random = _ctx.Random;
    if (band.Height() < 3) {
        Crosses(band);
        return;
    }
    const int spacing = random.Between(1, 2);
    const bool thick = random.Chance(350);
    const Ground centre = _ctx.Accent();
    const bool treeCentre = centre == Ground::Brick && _ctx.TreeHere();
    // The axis gap is 1 or 2 here, never 0, so a ring does not merge with its mirror image.
    PlaceInRows(_ctx.Canvas, band, 3, 3, spacing, 1 + random.Below(2), [&](int top, int left) {
        if (thick) {
            for (int dr = 0; dr < 3; ++dr)
                for (int dc = 0; dc < 3; ++dc)
                    if (dr != 1 || dc != 1) _ctx.Canvas.PaintTile(top + dr, left + dc, Ground::Brick);
        } else {
            // A ring one brick thin, with a one-cell moat around the middle tile.
            const int r0 = 2 * top;
            // A tile is two cells wide and high, so a ring on tile column 4 starts at cell 8 and
            // covers cells 8 to 13. The brick takes 8 and 13, the moat 9 and 12, the middle tile
            // 10 and 11.
            const int c0 = 2 * left;
            for (int k = 0; k < 6; ++k) {
                _ctx.Canvas.PaintBrickCell(r0, c0 + k);
                _ctx.Canvas.PaintBrickCell(r0 + 5, c0 + k);
                _ctx.Canvas.PaintBrickCell(r0 + k, c0);
                _ctx.Canvas.PaintBrickCell(r0 + k, c0 + 5);
            }
        }
        if (treeCentre) {
            // A tree takes the place of a brick accent. Without one, a thick ring is filled with
            // the accent, while a thin ring keeps its middle open unless the accent is steel.
            _ctx.Canvas.PaintTree(top + 1, left + 1);
        } else if (centre == Ground::Steel || thick) {
            _ctx.Canvas.PaintTile(top + 1, left + 1, centre);
        }
    });
}

// In a band of fewer than three rows each cross shrinks to its centre, a single accent tile.
void BlockMotifs::Crosses(const TileRect& band) {
    StageRandom& random = _ctx.Random;
    const int size = band.Height() >= 3 ? 3 : 1;
    const int spacing = random.Between(1, 2);
    const Ground centre = _ctx.Accent();
    PlaceInRows(_ctx.Canvas, band, size, size, spacing, random.Below(3), [&](int top, int left) {
        if (size == 1) {
            _ctx.Canvas.PaintTile(top, left, centre);
            return;
        }
        _ctx.Canvas.PaintTile(top + 1, left + 1, centre);
        _ctx.Canvas.PaintTile(top, left + 1, Ground::Brick);
        _ctx.Canvas.PaintTile(top + 2, left + 1, Ground::Brick);
        _ctx.Canvas.PaintTile(top + 1, left, Ground::Brick);
        _ctx.Canvas.PaintTile(top + 1, left + 2, Ground::Brick);
    });
}

void BlockMotifs::Studs(const TileRect& band) {
    StageRandom& random = _ctx.Random;
    const bool steel = random.Chance(_ctx.Palette.SteelPermille);
    // Steel studs stand two tiles apart so enemy tanks, which keep to odd cells, still fit between.
    const int across = steel ? 3 : random.Between(2, 3);
    const int down = random.Between(2, 3);
    const bool trees = _ctx.TreeHere();
    for (int row = band.Top, line = 0; row <= band.Bottom; row += down, ++line) {
        const int shift = line % 2 == 1 ? across / 2 + 1 : 0;
        for (int col = band.Right - shift; col >= band.Left; col -= across) {
            _ctx.Canvas.PaintTile(row, col, steel ? Ground::Steel : Ground::Brick);
            // Lines are at least two rows apart, so the tile below a stud is never itself a stud;
            // the test keeps the tree inside the band.
            if (trees && row + 1 <= band.Bottom && line % 2 == 0) _ctx.Canvas.PaintTree(row + 1, col);
        }
    }
}

}  // namespace mapgen
