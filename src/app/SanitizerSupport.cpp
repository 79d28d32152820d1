// Linked into the game and the test runner of the sanitizer build only.
//
// LeakSanitizer reports what is still allocated at exit. System libraries that SDL loads at run
// time (the X11 and D-Bus clients, the GL driver, the input-method modules) keep allocations of
// their own until the process ends, and SDL unloads most of them again when it shuts video down:
// their frames then read "<unknown module>" and no suppression can name them. So, in this build,
// libraries once loaded stay loaded (dlclose does nothing; the process ends soon after anyway),
// their frames keep their names, and the suppressions file names the libraries whose leaks are
// not the game's. Any allocation made by the game's own code still fails the run.
#include <cstddef>

#ifndef IRONMOOR_LSAN_SUPPRESSIONS
#error "IRONMOOR_LSAN_SUPPRESSIONS must name the suppressions file"
#endif

extern "C" {

// Takes the place of libc's for every caller in the process (the executable's definition wins).
int dlclose(void*) { return 0; }

// Read by the sanitizer runtime before main; LSAN_OPTIONS given in the environment still apply on
// top of it.
const char* __lsan_default_options() { return "suppressions=" IRONMOOR_LSAN_SUPPRESSIONS ":print_suppressions=0"; }

}  // extern "C"
