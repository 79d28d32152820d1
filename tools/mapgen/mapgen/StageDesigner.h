// StageDesigner: lays out one stage from motifs: a top strip, one to four bands across the
// field, the approach to the castle, open lanes and, on harder stages, extra groves.
//
// Guarantees: the same stage number, seed and attempt give the same canvas and description;
// later stages draw from the palette of their number, so steel, water and trees grow and
// open lanes shrink with it; the shelter round the castle changes only the approach, not the
// bands (it draws no random numbers). Routes are not guaranteed here: StageRepair sees to them.
// Assumes: stage numbers 1 to 100 (stage 1 is hand-made elsewhere, but designs fine too).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mapgen/StageCanvas.h"
#include "mapgen/StagePalette.h"
#include "mapgen/StageRandom.h"

namespace mapgen {

enum class Motif {
    Pillars,
    Walls,
    ZigZag,
    Stairs,
    Checker,
    Bases,
    Bunkers,
    Rings,
    Crosses,
    Studs,
    Groves,
    Ponds,
    River
};

const char* MotifName(Motif motif);

struct StageDesign {
    StageCanvas Canvas;
    std::string Description;
};

class StageDesigner {
public:
    // `shelter` is the level of StageShelter the castle gets.
    static StageDesign Design(int stage, std::uint64_t seed, int attempt, int shelter);

private:
    struct Band {
        TileRect Rect;
        Motif Kind;
    };
    static std::vector<Band> PlanBands(const StagePalette& palette, StageRandom& random);
};

}  // namespace mapgen
