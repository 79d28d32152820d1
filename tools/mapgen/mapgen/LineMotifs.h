// LineMotifs: motifs drawn as lines across a band: pillars, corridor walls, zig-zag walls,
// diagonal staircases and checkerboards.
//
// Guarantees: each motif paints only inside the band it is given (the canvas mirrors it); the
// lines are bricks, and steel only comes as accents on them (caps, door posts, lattice points,
// every third step), so no line is a solid steel barrier.
// Assumes: bands are given on the left half, columns 1 to StageCanvas::MidTile.
#pragma once

#include "mapgen/MotifContext.h"

namespace mapgen {

class LineMotifs {
public:
    explicit LineMotifs(MotifContext& context) : _ctx(context) {}

    void Pillars(const TileRect& band);
    void Walls(const TileRect& band);
    void ZigZag(const TileRect& band);
    void Stairs(const TileRect& band);
    void Checker(const TileRect& band);

private:
    MotifContext& _ctx;
};

}  // namespace mapgen
