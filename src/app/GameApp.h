// GameApp: one run of the game — services, the first scene, the frame loop, the trace, the
// script and screenshots — as the command line asked. Returns the process exit code: 0 done,
// 2 bad input (unreadable script or trace file, unusable data folder), 1 an internal error.
#pragma once

#include <memory>

#include "app/AppOptions.h"

namespace app {

int RunApp(const AppOptions& options);

// One run of the game, its frames called by the caller: the benchmark of the real frame times
// exactly what a run does each frame. The run goes up to the end of its first frame when made.
class AppRun {
public:
    explicit AppRun(const AppOptions& options);
    ~AppRun();
    AppRun(const AppRun&) = delete;
    AppRun& operator=(const AppRun&) = delete;
    // Runs the next frame; false once the run is over (then ExitCode holds its end).
    bool Frame();
    bool Done() const;
    int ExitCode() const;

private:
    struct Task;
    std::unique_ptr<Task> _task;
};

// The script the headless demo of scripts/play plays: start the stage, drive and fire.
const char* DemoScript();

}  // namespace app
