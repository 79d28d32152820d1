// StageRepair: makes a designed stage drivable by carving the cheapest lanes through it.
//
// Guarantees: after Repair every enemy, keeping to the odd-cell lattice of its spawn and
// driving two cells a step as enemy tanks do, can reach the castle wall, and the player can
// reach the wall and the enemies' side; only steel and water are changed, into bricks, always
// together with their mirror image, along a route that crosses as few steel and water cells as
// it can (ties broken in a fixed order, so the result is deterministic).
// Assumes: the canvas's fixed places are intact (the canvas guarantees it).
#pragma once

#include "mapgen/StageCanvas.h"

namespace mapgen {

class StageRepair {
public:
    // Carves whatever routes are missing; returns how many tiles it turned into bricks.
    static int Repair(StageCanvas& canvas);
    // True when every enemy spawn reaches the wall on its own lattice with two-cell steps.
    static bool EnemiesReachWall(const StageMap& map);
};

}  // namespace mapgen
