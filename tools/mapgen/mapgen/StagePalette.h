// StagePalette: how hard a stage is, as the knobs the motifs read.
//
// Guarantees: the look moves one way only as the stage number grows: more steel accents,
// likelier rivers, more trees, denser motifs, fewer open lanes, but never none (a stage
// without one pens the enemies behind its steel and makes it slow, not hard); how hard the
// stage is comes from Shelter, which the stage's wave row sets (StageShelter). Integer
// arithmetic only.
// Assumes: stages are numbered 1 to 100; numbers outside are clamped.
#pragma once

namespace mapgen {

struct StagePalette {
    int Stage = 1;
    int Level = 0;          // 0 for stage 1 up to 99 for stage 100
    int SteelPermille = 0;  // chance that a motif's accent pieces are steel instead of bricks
    int RiverPermille = 0;  // chance that the stage gets a river band
    int TreePermille = 0;   // chance of tree pieces (groves, river banks, hedges)
    int Density = 0;        // 0 to 3: tighter spacing of motif pieces
    int OpenLanes = 0;      // 3: centre and side lanes, 2: side lanes, 1: centre lane, 0: none
    bool BandGaps = true;   // open rows left between the bands of motifs
    int Shelter = 0;        // 0 to StageShelter::Max: how much the castle is sheltered
    int PillarGap = 1;      // tiles between pillars (StageShelter::PillarGap)

    static StagePalette ForStage(int stage, int shelter);
};

}  // namespace mapgen
