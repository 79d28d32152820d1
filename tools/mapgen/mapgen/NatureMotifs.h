// NatureMotifs: rivers with fords and bridges, tree groves and ponds.
//
// Guarantees: a river always keeps at least one crossing two tiles wide (wide enough for enemy
// tanks, which drive on odd cells) and its fords are never painted over by its banks; groves
// only fill tiles that are still empty.
// Assumes: bands are given on the left half, columns 1 to StageCanvas::MidTile.
#pragma once

#include "mapgen/MotifContext.h"

namespace mapgen {

class NatureMotifs {
public:
    explicit NatureMotifs(MotifContext& context) : _ctx(context) {}

    void River(const TileRect& band);
    void Groves(const TileRect& band);
    void Ponds(const TileRect& band);

private:
    MotifContext& _ctx;
};

}  // namespace mapgen
