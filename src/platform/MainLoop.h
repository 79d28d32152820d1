// RunMainLoop: who drives the frames. The desktop loops on its own; a browser page must not
// block, so there the browser calls each frame and the loop returns control to it.
//
// Guarantees: `frame` runs once per frame until it returns false; then `done` runs once.
// On the desktop RunMainLoop returns after `done`. In the browser it returns at once and the
// page's animation frames call `frame` later: nothing they use may live on the caller's stack
// (the page lives on after `done`).
#pragma once

#include <functional>

namespace platform {

void RunMainLoop(std::function<bool()> frame, std::function<void()> done);

// True where the host calls each frame at its own rate (a browser): the loop must not pace itself.
bool MainLoopPacedByHost();

}  // namespace platform
