// StageValidator: the layout rules every stage obeys, checked on a parsed map.
//
// Guarantees: each broken rule gives one fault line (many cells breaking the same rule in the
// same place are counted in that one line, with the first cell in reading order); the checks
// are independent, so one broken rule never hides another; an empty result means the stage is
// playable: clean frame, empty castle cells, a whole brick wall, the exact steel ring, free
// start and spawn areas, and drivable routes from every spawn to the wall and from the player's
// start to the enemies' side.
// Assumes: the map has already passed the file-format checks of StageDocument.
#pragma once

#include "battle/StageFault.h"
#include "battle/StageMap.h"

namespace stagerules {

class StageValidator {
public:
    // Every layout fault of one stage.
    static StageFaults Check(const StageMap& map);
    // True when Check finds nothing.
    static bool Passes(const StageMap& map) { return Check(map).empty(); }

private:
    static void CheckValues(const StageMap& map, StageFaults& faults);
    static void CheckGroups(const StageMap& map, StageFaults& faults);
    static void CheckFrameAndCastle(const StageMap& map, StageFaults& faults);
    static void CheckRing(const StageMap& map, StageFaults& faults);
    static void CheckAreas(const StageMap& map, StageFaults& faults);
    static void CheckRoutes(const StageMap& map, StageFaults& faults);
};

}  // namespace stagerules
