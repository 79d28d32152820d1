// GameApp: one run of the game — services, the first scene, the frame loop, the trace, the
// script and screenshots — as the command line asked. Returns the process exit code: 0 done,
// 2 bad input (unreadable script or trace file, unusable data folder), 1 an internal error.
#pragma once

#include "app/AppOptions.h"

namespace app {

int RunApp(const AppOptions& options);

// The script the headless demo of scripts/play plays: start the stage, drive and fire.
const char* DemoScript();

}  // namespace app
