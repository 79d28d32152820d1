/*
 * Runs frames back to back, blocking the caller until one returns false.
 */
#include "platform/MainLoop.h"

namespace platform {

void RunMainLoop(std::function<bool()> frame, std::function<void()> done) {
    while (frame()) {}
    if (done) done();
}

bool MainLoopPacedByHost() { return false; }

}  // namespace platform
