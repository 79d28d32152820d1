// TankReachability: where a 2 x 2 tank can drive from a start position.
//
// Guarantees: a position (the tank's top-left cell) is reached when the tank can stand there,
// that is all four of its cells are passable, and a chain of straight steps leads to it from
// the start. With step 1 every cell-aligned position can be used (the player's tank); with
// step 2 the tank stays on the lattice of its start and the cell it slides over must be
// passable too (enemy tanks). Passable cells are empty, bricks (they can be shot away) or trees;
// steel, water, the frame and the castle itself are not.
// Assumes: the map's values are already known to be valid; unknown values count as impassable.
#pragma once

#include <vector>

#include "battle/StageGeometry.h"
#include "battle/StageMap.h"

namespace stagerules {

class TankReachability {
public:
    TankReachability(const StageMap& map, Cell start, int step);

    bool Reached(Cell topLeft) const;
    int ReachedCount() const { return _count; }
    // True when some reached position lies on or next to a cell of the castle's brick wall.
    bool ReachesCastleWall() const;

    static bool PassableCell(const StageMap& map, int row, int col);
    static bool CanStand(const StageMap& map, Cell topLeft);
    // True when the tank block at `topLeft`, or a cell beside it, is part of the castle wall.
    static bool TouchesCastleWall(Cell topLeft);

private:
    std::vector<char> _reached;
    int _count = 0;
};

}  // namespace stagerules
