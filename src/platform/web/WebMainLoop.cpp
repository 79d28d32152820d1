// The browser's frames drive the game: one frame per animation frame of the page.
#include <emscripten.h>

#include <memory>

#include "platform/MainLoop.h"

namespace platform {
namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<void()> done;
};

void Step(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (loop->frame()) return;
    emscripten_cancel_main_loop();
    if (loop->done) loop->done();
    delete loop;
    // The page shows what a player can do next (web/index.html): a stopped game draws nothing.
    EM_ASM({
        if (Module["onGameEnded"]) Module["onGameEnded"]();
    });
}

}  // namespace

void RunMainLoop(std::function<bool()> frame, std::function<void()> done) {
    auto* loop = new Loop{std::move(frame), std::move(done)};
    // 0: at the browser's own frame rate (requestAnimationFrame). The caller goes on at once:
    // simulating an endless loop would throw through the caller's frames, and their stack
    // memory is given back on the way.
    emscripten_set_main_loop_arg(Step, loop, 0, false);
}

bool MainLoopPacedByHost() { return true; }

}  // namespace platform
