// ClassicStage: the hand-made first stage, friendly and open.
//
// Guarantees: a fixed picture, the same for every seed at one shelter level; it keeps to the canvas's rules like any
// designed stage, so the usual repair and checks apply to it unchanged.
// Assumes: the drawing below is the left half; the canvas mirrors it.
#pragma once

#include "mapgen/StageCanvas.h"

namespace mapgen {

class ClassicStage {
public:
    // The drawing with the castle sheltered at `shelter` (StageShelter's levels).
    static StageCanvas Paint(int shelter);
};

}  // namespace mapgen
