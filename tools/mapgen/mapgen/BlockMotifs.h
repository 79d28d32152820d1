// BlockMotifs: motifs built from compact objects set out in rows: brick bases, steel bunkers,
// brick rings, crosses and studs.
//
// Guarantees: objects are laid out from the mirror axis outward with at least one free tile
// between neighbours, so a lane always runs between two objects of the same row.
// Assumes: bands are given on the left half, columns 1 to StageCanvas::MidTile.
#pragma once

#include "mapgen/MotifContext.h"

namespace mapgen {

class BlockMotifs {
public:
    explicit BlockMotifs(MotifContext& context) : _ctx(context) {}

    void Bases(const TileRect& band);
    void Bunkers(const TileRect& band);
    void Rings(const TileRect& band);
    void Crosses(const TileRect& band);
    void Studs(const TileRect& band);

private:
    MotifContext& _ctx;
    int AxisGap();
};

}  // namespace mapgen
