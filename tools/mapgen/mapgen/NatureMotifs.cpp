#include "mapgen/NatureMotifs.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace mapgen {

void NatureMotifs::River(const TileRect& band) {
    StageRandom& random = _ctx.Random;
    const int thickness = band.Height() >= 4 && random.Chance(500) ? 2 : 1;
    const int room = band.Height() - thickness;
    const int maxOffset = std::min(2, std::max(0, room - 2));
    // The course: a row offset per column, changing by one every few columns.
    std::array<int, StageCanvas::Tiles> offset{};
    int current = maxOffset > 0 ? random.Between(0, maxOffset) : 0;
    int runLeft = random.Between(2, 5);
    for (int col = band.Right; col >= band.Left; --col) {
        offset[col] = current;
        if (--runLeft == 0 && maxOffset > 0) {
            current = std::clamp(current + (random.Chance(500) ? 1 : -1), 0, maxOffset);
            runLeft = random.Between(3, 5);
        }
    }
    // The course sits in the middle of the band, leaving rows for its banks where there is room.
    const int top = band.Top + std::max(0, room - maxOffset) / 2;
    auto riverTop = [&](int col) { return top + offset[col]; };

    // Crossings: the middle one, two tiles wide once mirrored, and side fords of two tiles.
    const int crossings = std::max(1, 3 - _ctx.Palette.Density + random.Below(2));
    std::vector<int> fordStarts;
    if (random.Chance(600)) fordStarts.push_back(band.Right);
    const int sideCount = crossings - static_cast<int>(fordStarts.size());
    for (int i = 0; i < sideCount; ++i) {
        const int start = band.Left + 1 + random.Below(band.Width() - 4);
        bool clash = false;
        for (int other : fordStarts) clash = clash || std::abs(other - start) < 4;
        if (!clash) fordStarts.push_back(start);
    }
    if (fordStarts.empty()) fordStarts.push_back(band.Right);
    auto inFord = [&](int col) {
        for (int start : fordStarts)
            if (col == start || (start != band.Right && col == start + 1)) return true;
        return false;
    };

    for (int col = band.Left; col <= band.Right; ++col) {
        if (inFord(col)) continue;
        int from = riverTop(col);
        int to = from + thickness - 1;
        // Where the course steps, the river fills the step so it stays one body of water.
        if (col < band.Right && !inFord(col + 1)) {
            from = std::min(from, riverTop(col + 1));
            to = std::max(to, riverTop(col + 1) + thickness - 1);
        }
        for (int row = from; row <= std::min(to, band.Bottom); ++row) _ctx.Canvas.PaintTile(row, col, Ground::Water);
    }

    const bool bridges = random.Chance(500);
    const bool banks = _ctx.TreeHere();
    for (int col = band.Left; col <= band.Right; ++col) {
        const int above = riverTop(col) - 1;
        const int below = riverTop(col) + thickness;
        const bool fordEdge = !inFord(col) && (inFord(col - 1) || inFord(col + 1));
        for (int row : {above, below}) {
            if (row < band.Top || row > band.Bottom || !_ctx.Canvas.TileEmpty(row, col)) continue;
            if (bridges && fordEdge) {
                _ctx.Canvas.PaintTile(row, col, _ctx.Accent());
            } else if (banks && !inFord(col) && (col + row) % 3 != 0) {
                _ctx.Canvas.PaintTree(row, col);
            }
        }
    }
}

void NatureMotifs::Groves(const TileRect& band) {
    StageRandom& random = _ctx.Random;
    const int groves = 2 + band.Height() * band.Width() / 14 + _ctx.Palette.Density / 2 + random.Below(2);
    const bool square = random.Chance(300);
    for (int g = 0; g < groves; ++g) {
        const int radius = random.Between(1, 2);
        const int centreRow = random.Between(band.Top, band.Bottom);
        const int centreCol = random.Between(band.Left + 1, band.Right);
        for (int row = centreRow - radius; row <= centreRow + radius; ++row) {
            for (int col = centreCol - radius; col <= centreCol + radius; ++col) {
                if (row < band.Top || row > band.Bottom || col < band.Left || col > band.Right) continue;
                const int distance = std::abs(row - centreRow) + std::abs(col - centreCol);
                if (!square && distance > radius) continue;
                if (_ctx.Canvas.TileEmpty(row, col)) _ctx.Canvas.PaintTree(row, col);
            }
        }
    }
    // A brick hut in a grove gives cover without shutting the way.
    if (random.Chance(400)) {
        const int row = random.Between(band.Top, band.Bottom);
        const int col = random.Between(band.Left + 1, band.Right - 1);
        _ctx.Canvas.PaintTile(row, col, Ground::Brick);
    }
}

void NatureMotifs::Ponds(const TileRect& band) {
    StageRandom& random = _ctx.Random;
    const int width = random.Between(2, 3);
    const int height = std::min(2, band.Height());
    const bool reeds = _ctx.TreeHere();
    // Drawn one by one: the order of a call's arguments differs between compilers, and the maps must
    // not. The gap is drawn first, as the maps were made.
    const int axisGap = 1 + random.Below(2);
    const int spacing = random.Between(2, 3);
    PlaceInRows(_ctx.Canvas, band, width, height, spacing, axisGap, [&](int top, int left) {
        for (int row = top; row < top + height; ++row)
            for (int col = left; col < left + width; ++col) _ctx.Canvas.PaintTile(row, col, Ground::StillWater);
        if (!reeds) return;
        for (int col = left - 1; col <= left + width; ++col) {
            if (top - 1 >= band.Top && _ctx.Canvas.TileEmpty(top - 1, col) && col % 2 == 0)
                _ctx.Canvas.PaintTree(top - 1, col);
            if (top + height <= band.Bottom && _ctx.Canvas.TileEmpty(top + height, col) && col % 2 == 1)
                _ctx.Canvas.PaintTree(top + height, col);
        }
    });
}

}  // namespace mapgen
