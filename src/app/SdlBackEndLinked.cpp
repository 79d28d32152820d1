// The SDL back end linked into the program (the tests, the benchmarks, the browser build).
#include "app/SdlBackEnd.h"

namespace app {

const SdlBackEnd* FindSdlBackEnd() { return ironmoor_sdl_back_end(); }

}  // namespace app
