// StagePreview: a stage drawn as text, for looking at a layout in a terminal.
//
// Guarantees: one text line per map row, two characters per cell (cells come out square in a
// terminal): ".." open, "##" brick, "@@" steel, "~~" water, "TT" tree, "%%" tree over bricks,
// "++" frame, "CC" castle, "PP" player start, "EE" enemy spawn.
// Assumes: nothing.
#pragma once

#include <string>

#include "mapgen/StageMap.h"

namespace mapgen {

class StagePreview {
public:
    static std::string Render(const StageMap& map);
};

}  // namespace mapgen
