// The stage rules live with the battle (battle/StageGeometry.h), which the game's editor shares with these
// tools; the tools keep naming them as their own.
#pragma once

#include "battle/StageGeometry.h"

namespace mapgen {
using namespace stagerules;
}  // namespace mapgen
