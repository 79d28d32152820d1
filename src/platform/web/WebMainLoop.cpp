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
}

}  // namespace

void RunMainLoop(std::function<bool()> frame, std::function<void()> done) {
    auto* loop = new Loop{std::move(frame), std::move(done)};
    // 0: at the browser's own frame rate (requestAnimationFrame); true: the caller does not go on.
    emscripten_set_main_loop_arg(Step, loop, 0, true);
}

bool MainLoopPacedByHost() { return true; }

}  // namespace platform
