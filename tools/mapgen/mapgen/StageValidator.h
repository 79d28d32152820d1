// The stage rules live with the battle (battle/StageValidator.h), which the game's editor shares with these
// tools; the tools keep naming them as their own.
#pragma once

#include "battle/StageValidator.h"

namespace mapgen {
using namespace stagerules;
}  // namespace mapgen
