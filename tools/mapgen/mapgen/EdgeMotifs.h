// EdgeMotifs: the two strips every stage frames its bands with: the top strip between the
// enemy spawns and the approach to the castle.
//
// Guarantees: nothing is painted on the spawn, start or castle tiles (the canvas refuses them);
// the approach never puts steel or water in the player's columns (tile columns 10-11), so
// the start always has a way straight up; the shelter's steel keeps out of them too.
// Assumes: the top strip is tile rows 1-2 and the approach tile rows 22-26.
#pragma once

#include <string>

#include "mapgen/MotifContext.h"

namespace mapgen {

class EdgeMotifs {
public:
    explicit EdgeMotifs(MotifContext& context) : _ctx(context) {}

    // Paints the strip between the spawns; returns the name of the style used ("" for none).
    std::string TopStrip();
    // Paints the ground in front of and beside the castle; returns the style's name.
    std::string CastleApproach();
    // Shelters the castle as much as the palette's level says (StageShelter), over whatever
    // the stage painted before; draws no random numbers, so the rest of the stage is the same
    // at every level.
    void Shelter();

private:
    MotifContext& _ctx;
    void Roof();
};

}  // namespace mapgen
