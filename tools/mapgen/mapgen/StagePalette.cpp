#include "mapgen/StagePalette.h"

#include <algorithm>

#include "mapgen/StageShelter.h"

namespace mapgen {

StagePalette StagePalette::ForStage(int stage, int shelter) {
    StagePalette palette;
    palette.Stage = std::clamp(stage, 1, 100);
    const int level = palette.Stage - 1;
    palette.Level = level;
    palette.SteelPermille = 60 + 6 * level;
    // The first stages teach driving and shooting; water comes once the player has the idea.
    palette.RiverPermille = palette.Stage < 4 ? 0 : 250 + 6 * level;
    palette.TreePermille = 200 + 6 * level;
    palette.Density = std::min(3, level / 25);
    palette.OpenLanes = 3 - std::min(2, level / 25);
    palette.BandGaps = level < 60;
    palette.Shelter = std::clamp(shelter, 0, StageShelter::Max);
    palette.PillarGap = StageShelter::PillarGap(StageShelter::RowStrength(palette.Stage - 1));
    return palette;
}

}  // namespace mapgen
