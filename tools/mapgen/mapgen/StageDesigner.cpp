#include "mapgen/StageDesigner.h"

#include <algorithm>
#include <array>

#include "mapgen/BlockMotifs.h"
#include "mapgen/EdgeMotifs.h"
#include "mapgen/LineMotifs.h"
#include "mapgen/NatureMotifs.h"
#include "mapgen/StageMetrics.h"
#include "mapgen/StageShelter.h"

namespace mapgen {

namespace {

// Tile rows the bands may use, both ends included: 19 rows, or 17 when the palette wants a gap at
// the top and bottom.
constexpr int FieldTop = 3;
constexpr int FieldBottom = 21;

// Themes keep the bands of one stage related: a fortress stage is built of fortress pieces.
constexpr std::array<std::array<Motif, 4>, 5> Themes{{
    {Motif::Bunkers, Motif::Walls, Motif::Bases, Motif::Crosses},
    {Motif::Groves, Motif::Ponds, Motif::Rings, Motif::Bases},
    {Motif::Checker, Motif::ZigZag, Motif::Stairs, Motif::Studs},
    {Motif::Bases, Motif::Pillars, Motif::Crosses, Motif::Rings},
    {Motif::Walls, Motif::Pillars, Motif::Studs, Motif::ZigZag},
}};

// River is missing here and from the other tables on purpose of the flow: PlanBands alone places
// it, after the other kinds are drawn.
constexpr std::array<Motif, 12> AnyMotif{Motif::Pillars, Motif::Walls, Motif::ZigZag,  Motif::Stairs,
                                         Motif::Checker, Motif::Bases, Motif::Bunkers, Motif::Rings,
                                         Motif::Crosses, Motif::Studs, Motif::Groves,  Motif::Ponds};

// Motifs that still look right stretched over the whole field.
constexpr std::array<Motif, 7> FieldMotifs{Motif::Pillars, Motif::Checker, Motif::Stairs, Motif::ZigZag,
                                           Motif::Rings,   Motif::Bases,   Motif::Studs};

void PaintMotif(Motif motif, const TileRect& rect, MotifContext& ctx) {
    LineMotifs lines(ctx);
    BlockMotifs blocks(ctx);
    NatureMotifs nature(ctx);
    switch (motif) {
        case Motif::Pillars: lines.Pillars(rect); break;
        case Motif::Walls: lines.Walls(rect); break;
        case Motif::ZigZag: lines.ZigZag(rect); break;
        case Motif::Stairs: lines.Stairs(rect); break;
        case Motif::Checker: lines.Checker(rect); break;
        case Motif::Bases: blocks.Bases(rect); break;
        case Motif::Bunkers: blocks.Bunkers(rect); break;
        case Motif::Rings: blocks.Rings(rect); break;
        case Motif::Crosses: blocks.Crosses(rect); break;
        case Motif::Studs: blocks.Studs(rect); break;
        case Motif::Groves: nature.Groves(rect); break;
        case Motif::Ponds: nature.Ponds(rect); break;
        case Motif::River: nature.River(rect); break;
    }
}

// Splits `total` rows into `count` heights of at least `minimum`, unevenly.
std::vector<int> SplitRows(int total, int count, int minimum, StageRandom& random) {
    // The remainder goes to the first bands: 17 rows in 3 bands start as 6, 6, 5. The minimum only
    // holds if this even share already meets it. The tightest plan, three bands beside a four-row
    // river with gaps, has 10 rows and starts as 4, 3, 3.
    std::vector<int> heights(count, total / count);
    for (int i = 0; i < total % count; ++i) heights[i] += 1;
    // Rows move between neighbours, so the sum stays the same. From 6, 6, 5 with minimum 3, a move
    // of 2 gives 8, 4, 5 and then a move of -1 gives 8, 3, 6. A move that would leave either band
    // too small is dropped.
    for (int i = 0; i + 1 < count; ++i) {
        const int move = random.Between(-2, 2);
        if (heights[i] + move >= minimum && heights[i + 1] - move >= minimum) {
            heights[i] += move;
            heights[i + 1] -= move;
        }
    }
    return heights;
}

// The columns of a side lane: the pair (and its mirror) that the painted motifs use least, so
// the lane follows a gap they left; 0 when the stage has no side lanes.
int QuietestSideLane(const StageCanvas& canvas, int top, int bottom) {
    int bestCol = 0;
    int bestCount = 0;
    // With MidTile at 13 the pair starts at columns 3 to 10, which leaves column 12 between it and
    // the centre lane. Only ground is counted, cell by cell, so trees do not push a lane away.
    for (int col = 3; col + 1 <= StageCanvas::MidTile - 2; ++col) {
        int count = 0;
        for (int row = top; row <= bottom; ++row)
            for (int c : {col, col + 1})
                for (int quarter = 0; quarter < 4; ++quarter)
                    count += canvas.GroundAt(2 * row + quarter / 2, 2 * c + quarter % 2) != Ground::Empty;
        // The strict comparison keeps the leftmost pair on a tie; bestCol 0 means no pair has been
        // looked at yet.
        if (bestCol == 0 || count < bestCount) {
            bestCol = col;
            bestCount = count;
        }
    }
    return bestCol;
}

void KeepLanes(StageCanvas& canvas, const StagePalette& palette, int sideCol, int top, int bottom) {
    // One lane means the centre only, two means the side lane and its mirror, three means all of
    // them. Marking MidTile alone is enough for a centre lane two tiles wide, since KeepOpen marks
    // the mirror too.
    const bool centre = palette.OpenLanes == 3 || palette.OpenLanes == 1;
    for (int row = top; row <= bottom; ++row) {
        if (centre) canvas.KeepOpen(row, StageCanvas::MidTile);
        if (sideCol > 0) {
            canvas.KeepOpen(row, sideCol);
            canvas.KeepOpen(row, sideCol + 1);
        }
    }
}

void AddLateGroves(MotifContext& ctx, int top, int bottom) {
    // Harder stages hide more: small groves wherever the bands left room.
    const int groves = ctx.Palette.Level / 12;
    // The division rounds down, so levels under 12 get no extra grove and level 36 gets three.
    for (int g = 0; g < groves; ++g) {
        // Stopping one short of the last row and column leaves room for at least two tiles each
        // way before the loops below clip the grove.
        const int row = ctx.Random.Between(top, bottom - 1);
        const int col = ctx.Random.Between(1, StageCanvas::MidTile - 1);
        const int size = ctx.Random.Between(2, 3);
        for (int r = row; r < row + size && r <= bottom; ++r)
            for (int c = col; c < col + size && c <= StageCanvas::MidTile; ++c)
                if (ctx.Canvas.TileEmpty(r, c)) ctx.Canvas.PaintTree(r, c);
    }
}

}  // namespace

const char* MotifName(Motif motif) {
    switch (motif) {
        case Motif::Pillars: return "pillars";
        case Motif::Walls: return "walls";
        case Motif::ZigZag: return "zigzag";
        case Motif::Stairs: return "stairs";
        case Motif::Checker: return "checker";
        case Motif::Bases: return "bases";
        case Motif::Bunkers: return "bunkers";
        case Motif::Rings: return "rings";
        case Motif::Crosses: return "crosses";
        case Motif::Studs: return "studs";
        case Motif::Groves: return "groves";
        case Motif::Ponds: return "ponds";
        case Motif::River: return "river";
    }
    return "?";
}

std::vector<StageDesigner::Band> StageDesigner::PlanBands(const StagePalette& palette, StageRandom& random) {
    const bool river = random.Chance(palette.RiverPermille);
    int count = 1 + random.Weighted({2, 6, 9, 4});
    // A river needs a band on each side. Its index is 1 of three bands, or 1 or 2 of four, so it
    // is neither the first nor the last.
    if (river && count < 3) count = 3;
    const int gap = palette.BandGaps ? 1 : 0;
    const int top = FieldTop + gap;
    const int bottom = FieldBottom - gap;
    // Only the gaps between bands come off here, as top and bottom already allow for the outer
    // ones: three bands with gaps have 17 - 2 = 15 rows.
    const int rows = bottom - top + 1 - (count - 1) * gap;
    // A river needs only a few rows; the bands around it get the rest.
    const int riverAt = !river ? -1 : count == 3 ? 1 : 1 + random.Below(count - 2);
    const int riverRows = river ? random.Between(3, 4) : 0;
    std::vector<int> heights = SplitRows(rows - riverRows, river ? count - 1 : count, 3, random);
    // The river was left out of the split, so its height is slotted in afterwards: 5, 6 with a
    // three-row river at index 1 becomes 5, 3, 6.
    if (river) heights.insert(heights.begin() + riverAt, riverRows);

    const auto& theme = Themes[random.Below(static_cast<int>(Themes.size()))];
    std::vector<Band> bands;
    int row = top;
    for (int i = 0; i < count; ++i) {
        Motif kind;
        if (count == 1) {
            kind = FieldMotifs[random.Below(static_cast<int>(FieldMotifs.size()))];
        } else {
            do {
                // Drawn again until it differs from the band above. The swap from ponds to groves
                // happens inside the loop, so its result is compared as well.
                kind = random.Chance(750) ? theme[random.Below(4)]
                                          : AnyMotif[random.Below(static_cast<int>(AnyMotif.size()))];
                // Ponds are water: they come with the river's odds.
                if (kind == Motif::Ponds && !random.Chance(palette.RiverPermille)) kind = Motif::Groves;
            } while (!bands.empty() && bands.back().Kind == kind);
        }
        bands.push_back({{row, StageCanvas::FirstTile, row + heights[i] - 1, StageCanvas::MidTile}, kind});
        row += heights[i] + gap;
    }
    // The river's band was given an ordinary motif in the loop and is overwritten here.
    if (river) {
        // With three bands the two around the river often match, like its two banks.
        bands[riverAt].Kind = Motif::River;
        if (count == 3 && random.Chance(500)) bands[2].Kind = bands[0].Kind;
    }
    return bands;
}

StageDesign StageDesigner::Design(int stage, std::uint64_t seed, int attempt, int shelter) {
    const StagePalette palette = StagePalette::ForStage(stage, shelter);
    const std::uint64_t stageSeed =
        StageRandom::MixSeed({seed, static_cast<std::uint64_t>(palette.Stage), static_cast<std::uint64_t>(attempt)});
    // Painted twice: a first time to see where the motifs leave room for the side lanes, then
    // for real with those lanes kept, so pieces standing in them are left out whole.
    int sideCol = 0;
    StageDesign design;
    for (int pass = 0; pass < (palette.OpenLanes >= 2 ? 2 : 1); ++pass) {
        design = StageDesign{};
        StageRandom random(stageSeed);
        MotifContext ctx{design.Canvas, random, palette};
        const std::vector<Band> bands = PlanBands(palette, random);
        const int fieldTop = bands.front().Rect.Top;
        const int fieldBottom = bands.back().Rect.Bottom;
        KeepLanes(design.Canvas, palette, sideCol, fieldTop, fieldBottom);

        EdgeMotifs edges(ctx);
        const std::string top = edges.TopStrip();
        if (!top.empty()) design.Description += "top:" + top + " ";
        for (const Band& band : bands) {
            PaintMotif(band.Kind, band.Rect, ctx);
            design.Description += MotifName(band.Kind);
            design.Description += ' ';
        }
        design.Description += "castle:" + edges.CastleApproach();
        design.Description += " shelter:" + std::to_string(palette.Shelter);
        AddLateGroves(ctx, fieldTop, fieldBottom);
        if (pass == 0 && palette.OpenLanes >= 2) sideCol = QuietestSideLane(design.Canvas, fieldTop, fieldBottom);
        // Measured before the shelter, which paints only the approach, so every level walls the
        // same fields.
        if (StageShelter::WallsOpenField(StageShelter::TargetPermille(palette.Stage),
                                         StageShelter::RowStrength(palette.Stage - 1),
                                         StageMetrics::Measure(design.Canvas.Build()).OpenLanes)) {
            design.Description += " wall:middle";
            for (int col = StageCanvas::FirstTile; col <= StageCanvas::MidTile; ++col)
                if (!StageShelter::MiddleWallGap(col) && design.Canvas.TileEmpty(StageShelter::MiddleWallRow, col) &&
                    design.Canvas.TileEmpty(StageShelter::MiddleWallRow, StageCanvas::MirrorTile(col)))
                    design.Canvas.PaintTile(StageShelter::MiddleWallRow, col, Ground::Brick);
        }
        // After the lanes are chosen, so the bands are the same at every level.
        edges.Shelter();
    }
    return design;
}

}  // namespace mapgen
