/*
 * Fills a band of tiles with pillars, walls, zigzags, stairs or a checkerboard, painting on the
 * canvas of the shared context. Each motif rolls its variants from the context's random stream,
 * weighted by the palette, then works outward from the band's right edge, the side towards the
 * mirror axis, so the pattern meets its reflection there. Zigzags and fine stairs count in cells,
 * two to a tile each way, and the rest count in tiles. All share one random stream, so adding,
 * dropping or reordering a draw changes whatever is painted afterwards.
 */
#include "mapgen/LineMotifs.h"

#include <algorithm>
#include <vector>

namespace mapgen {

namespace {

constexpr int QuartersRight = 0b1010;
constexpr int QuartersBottom = 0b1100;

// Tile row t covers cell rows 2t and 2t + 1, so a band of tile rows 5 to 8 holds cell rows 10 to
// 17.
bool InBandCells(const TileRect& band, int cellRow) {
    return cellRow >= 2 * band.Top && cellRow <= 2 * band.Bottom + 1;
}

}  // namespace

void LineMotifs::Pillars(const TileRect& band) {
    StageRandom& random = _ctx.Random;
    // The draw stays whatever the gap, so the other bands do too.
    const int period = std::max(1 + _ctx.Palette.PillarGap, random.Between(2, 4 - _ctx.Palette.Density / 2));
    // The first pillar may stand up to a period short of the edge, so the middle lane varies in
    // width.
    const int first = band.Right - random.Below(period);
    const bool thin = _ctx.Palette.Level < 60 && random.Chance(350);
    const bool steelCaps = !thin && random.Chance(_ctx.Palette.SteelPermille);
    const bool steelEveryOther = !thin && random.Chance(_ctx.Palette.SteelPermille / 3);
    // A short pillar loses a tile at both ends. Three rows is the least that leaves it one tile:
    // in rows 5 to 7 only row 6 remains.
    const bool stagger = band.Height() >= 3 && random.Chance(500);
    int index = 0;
    for (int col = first; col >= band.Left; col -= period, ++index) {
        const bool shortBar = stagger && index % 2 == 1;
        const int top = band.Top + (shortBar ? 1 : 0);
        const int bottom = band.Bottom - (shortBar ? 1 : 0);
        for (int row = top; row <= bottom; ++row) {
            if (thin) {
                _ctx.Canvas.PaintBrickQuarters(row, col, QuartersRight);
                continue;
            }
            Ground ground = Ground::Brick;
            if (steelCaps && (row == top || row == bottom)) ground = Ground::Steel;
            // Even-numbered pillars are never shortened, so this steel falls on the band's second,
            // fourth and later even rows.
            if (steelEveryOther && index % 2 == 0 && (row - top) % 2 == 1) ground = Ground::Steel;
            _ctx.Canvas.PaintTile(row, col, ground);
        }
    }
}

// Lays horizontal walls every two or three rows and leaves door columns unpainted. The band must
// be at least as wide as a door, because the door position is taken modulo the number of places a
// door fits.
void LineMotifs::Walls(const TileRect& band) {
    StageRandom& random = _ctx.Random;
    const int spacing = band.Height() >= 5 ? random.Between(2, 3) : 2;
    const bool thin = random.Chance(400);
    const int doorWidth = _ctx.Palette.Level < 50 ? 2 : random.Between(1, 2);
    const int doors = random.Between(1, 2) + (_ctx.Palette.Density < 2 ? 1 : 0);
    const bool steelPosts = random.Chance(_ctx.Palette.SteelPermille);
    int shift = random.Below(4);
    for (int row = band.Top; row <= band.Bottom; row += spacing, shift += 3) {
        // Doors spread evenly over the half, moved a little from wall to wall so that the
        // corridors between the walls have to be driven along, not just crossed.
        std::vector<int> doorCols;
        const int stride = std::max(doorWidth + 2, band.Width() / doors);
        for (int door = 0; door < doors; ++door) {
            // The remainder keeps a whole door inside the band. With columns 1 to 13, two doors of
            // width 2 and shift 1, the stride is 6 and the doors start at columns 11 and 5; on the
            // next wall shift is 4 and they start at 8 and 2.
            const int col = band.Right - doorWidth + 1 - ((shift + door * stride) % (band.Width() - doorWidth + 1));
            doorCols.push_back(col);
        }
        auto isDoor = [&](int col) {
            for (int start : doorCols)
                if (col >= start && col < start + doorWidth) return true;
            return false;
        };
        for (int col = band.Left; col <= band.Right; ++col) {
            if (isDoor(col)) continue;
            // The tiles right beside a door become its posts.
            const bool post = steelPosts && (isDoor(col - 1) || isDoor(col + 1));
            if (post) {
                _ctx.Canvas.PaintTile(row, col, Ground::Steel);
            } else if (thin) {
                _ctx.Canvas.PaintBrickQuarters(row, col, QuartersBottom);
            } else {
                _ctx.Canvas.PaintTile(row, col, Ground::Brick);
            }
        }
    }
}

void LineMotifs::ZigZag(const TileRect& band) {
    StageRandom& random = _ctx.Random;
    // As many lines as the band holds, each swinging two or four cells up and down.
    const int lineGap = random.Between(2, 4);
    const int bandCells = 2 * band.Height();
    const int amplitude = bandCells >= 12 && random.Chance(500) ? 4 : 2;
    // The stroke is two cells thick, so a swing of 2 takes up 4 cell rows.
    const int lineHeight = amplitude + 2;
    // The last line needs no gap below it, hence the added lineGap. Twelve cells with height 4 and
    // gap 2 give 14 / 6 = 2 lines, which use 10 cells; the spare 2 are split, so the first line
    // starts one cell down. A band too low for one line still gets one.
    const int lines = std::max(1, (bandCells + lineGap) / (lineHeight + lineGap));
    const int firstTop = 2 * band.Top + std::max(0, bandCells - lines * lineHeight - (lines - 1) * lineGap) / 2;
    const int phase = random.Below(2 * amplitude);
    const bool hedge = _ctx.TreeHere();
    for (int line = 0; line < lines; ++line) {
        const int top = firstTop + line * (lineHeight + lineGap);
        for (int col = 2 * band.Left; col <= 2 * band.Right + 1; ++col) {
            // A triangle wave counted from the axis side: with amplitude 2, k runs 0, 1, 2, 3 and
            // y runs 0, 1, 2, 1.
            const int k = (2 * band.Right + 1 - col + phase) % (2 * amplitude);
            const int y = k <= amplitude ? k : 2 * amplitude - k;
            _ctx.Canvas.PaintBrickCell(top + y, col);
            _ctx.Canvas.PaintBrickCell(top + y + 1, col);
        }
        // Trees in the pockets under the peaks hide tanks waiting for a shot.
        if (!hedge) continue;
        for (int col = band.Left; col <= band.Right; ++col) {
            const int row = (top + amplitude) / 2;
            if (row <= band.Bottom && _ctx.Canvas.TileEmpty(row, col) && _ctx.Canvas.TileEmpty(row - 1, col))
                _ctx.Canvas.PaintTree(row, col);
        }
    }
}

// Draws parallel diagonals that start at the axis side, one every spacing rows. With peak they
// descend away from the axis and the mirrored halves form a roof shape; otherwise they climb and
// form a V.
void LineMotifs::Stairs(const TileRect& band) {
    StageRandom& random = _ctx.Random;
    const bool peak = random.Chance(500);
    const bool blocky = random.Chance(_ctx.Palette.SteelPermille);
    if (blocky) {
        // Tile steps, every third one an accent: reads as a fortified staircase.
        const int spacing = random.Between(3, 5);
        for (int offset = 0; offset < band.Height(); offset += spacing) {
            for (int k = 0; k <= band.Right - band.Left; ++k) {
                const int row = peak ? band.Top + offset + k : band.Bottom - offset - k;
                if (row < band.Top || row > band.Bottom) continue;
                _ctx.Canvas.PaintTile(row, band.Right - k, k % 3 == 2 ? _ctx.Accent() : Ground::Brick);
            }
        }
        return;
    }
    // At least 5 cells from stroke to stroke, which leaves 3 clear cells between strokes two cells
    // thick.
    const int spacing = std::max(5, random.Between(7, 11) - _ctx.Palette.Density);
    const int axisCol = 2 * band.Right + 1;
    for (int offset = 0; offset < 2 * band.Height(); offset += spacing) {
        for (int k = 0; k <= axisCol - 2 * band.Left; ++k) {
            // The final -1 makes room for the second cell: with Bottom 8 the rising stroke begins
            // on cell rows 16 and 17, the band's last two.
            const int row = peak ? 2 * band.Top + offset + k : 2 * band.Bottom + 1 - offset - k - 1;
            for (int r : {row, row + 1})
                if (InBandCells(band, r)) _ctx.Canvas.PaintBrickCell(r, axisCol - k);
        }
    }
}

void LineMotifs::Checker(const TileRect& band) {
    StageRandom& random = _ctx.Random;
    const int period = random.Chance(600) ? 1 : 2;
    const bool treeSquares = _ctx.TreeHere();
    const bool steelLattice = random.Chance(_ctx.Palette.SteelPermille);
    for (int row = band.Top; row <= band.Bottom; ++row) {
        for (int col = band.Left; col <= band.Right; ++col) {
            // Dividing by the period groups tiles into squares, so period 2 gives blocks of two by
            // two.
            const int across = (band.Right - col) / period;
            const int down = (row - band.Top) / period;
            if ((across + down) % 2 == 0) {
                // Steel takes every second filled square of every second row of squares. With
                // period 1 and Right 13, the top row has steel at 13, 9, 5 and brick at 11, 7, 3.
                const bool steel = steelLattice && down % 2 == 0 && across % 4 == 0;
                _ctx.Canvas.PaintTile(row, col, steel ? Ground::Steel : Ground::Brick);
            } else if (treeSquares) {
                _ctx.Canvas.PaintTree(row, col);
            }
        }
    }
}

}  // namespace mapgen
