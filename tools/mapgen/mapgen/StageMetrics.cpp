/*
 * Measures a finished map in one pass for tiles and a second for open lanes. Steel in
 * "RockProtect" is not counted, since only terrain and trees are read.
 */
#include "mapgen/StageMetrics.h"

namespace mapgen {

namespace {

// The rows between the spawn areas and the castle approach.
constexpr int LaneTop = 6;
constexpr int LaneBottom = 43;

}  // namespace

StageMetrics StageMetrics::Measure(const StageMap& map) {
    StageMetrics metrics;
    for (int row = 0; row < MapSize; ++row) {
        for (int col = 0; col < MapSize; ++col) {
            const TileKind kind = map.Terrain(row, col);
            const bool anchor = row % 2 == 0 && col % 2 == 0;
            if (kind == TileKind::Brick) ++metrics.BrickCells;
            if (!anchor) continue;
            if (kind == TileKind::Steel) ++metrics.SteelGroups;
            if (kind == TileKind::Water) ++metrics.WaterGroups;
            if (map.HasTree(row, col)) ++metrics.TreeGroups;
        }
    }
    // Lanes overlap: if only columns 10 to 13 are clear, the lanes starting at 10, 11 and 12
    // count, giving 3. Trees do not close a lane.
    for (int col = FieldFirst; col + 1 <= FieldLast; ++col) {
        bool open = true;
        for (int row = LaneTop; row <= LaneBottom && open; ++row)
            open = !IsBlocking(map.Terrain(row, col)) && !IsBlocking(map.Terrain(row, col + 1));
        if (open) ++metrics.OpenLanes;
    }
    return metrics;
}

}  // namespace mapgen
