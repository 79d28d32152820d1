// StageMetrics: counts that say how hard a stage is.
//
// Guarantees: pure counting over the layers; Difficulty is the number of steel, water and tree
// groups, the measure the stage order is meant to raise; OpenLanes counts the tank-wide
// columns an enemy could drive straight down without shooting anything.
// Assumes: groups are whole (the validator's concern), so a group is counted at its top-left cell.
#pragma once

#include "mapgen/StageMap.h"

namespace mapgen {

struct StageMetrics {
    int BrickCells = 0;
    int SteelGroups = 0;
    int WaterGroups = 0;
    int TreeGroups = 0;
    int OpenLanes = 0;

    int Difficulty() const { return SteelGroups + WaterGroups + TreeGroups; }

    static StageMetrics Measure(const StageMap& map);
};

}  // namespace mapgen
