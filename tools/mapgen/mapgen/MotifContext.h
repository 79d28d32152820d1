// MotifContext: what every motif painter works with: the canvas, the stage's random numbers
// and its palette, plus the two choices all motifs share.
//
// Guarantees: Accent and TreeHere draw from the stage's generator only, so a stage's look is a
// pure function of its seed and number.
// Assumes: the referenced objects outlive the painters that hold this context.
#pragma once

#include <algorithm>

#include "mapgen/StageCanvas.h"
#include "mapgen/StagePalette.h"
#include "mapgen/StageRandom.h"

namespace mapgen {

struct MotifContext {
    StageCanvas& Canvas;
    StageRandom& Random;
    const StagePalette& Palette;

    // Material of a motif's accent piece: steel as often as the palette says, else bricks.
    Ground Accent() { return Random.Chance(Palette.SteelPermille) ? Ground::Steel : Ground::Brick; }
    // Whether an optional tree piece goes in.
    bool TreeHere() { return Random.Chance(Palette.TreePermille); }
};

// Places copies of a w x h object over a band: as many rows as fit with at least one free row
// between them, spread over the band's height, every other row shifted by half a step, each
// row counted out from the mirror axis; `axisGap` tiles stay free left of the axis (0 joins
// the two middle copies into one). A copy that would stand on an open lane is left out whole
// rather than cut in two.
template <typename PaintOne>
void PlaceInRows(const StageCanvas& canvas, const TileRect& band, int width, int height, int spacing, int axisGap,
                 PaintOne paint) {
    const int rows = std::max(1, (band.Height() + 1) / (height + 1));
    const int spare = std::max(0, band.Height() - rows * height);
    const int rowGap = rows > 1 ? std::min(3, spare / (rows - 1)) : 0;
    const int firstTop = band.Top + (spare - rowGap * (rows - 1)) / 2;
    for (int rowIndex = 0; rowIndex < rows; ++rowIndex) {
        const int top = firstTop + rowIndex * (height + rowGap);
        int right = band.Right - axisGap - (rowIndex % 2 == 1 ? (width + spacing + 1) / 2 : 0);
        for (; right - width + 1 >= band.Left; right -= width + spacing) {
            const TileRect copy{top, right - width + 1, top + height - 1, right};
            if (!canvas.AnyKeptOpen(copy)) paint(copy.Top, copy.Left);
        }
    }
}

}  // namespace mapgen
