// The real frame: BM_RealFrame/N times the frames of a headless run of the game itself
// (app::AppRun, what `ironmoor --headless --stage N --script bench/window-battle.jsonl` runs),
// with everything the run installs: the event system, the desktop ad networks with their canvas,
// the web client's poll, the analytics and the scripted input, the battle's HUD and the popups'
// templates; nothing is drawn, as headless. Only frames of the battle in play are timed: the run
// is started again, outside the timing, once its battle has ended or its script has run out.
//
// Set beside BM_BattleStepStage/97 (the battle with the event system alone, no script), the two
// show what the rest of a run costs a frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "battle/ManagerController.h"
#include "platform/Log.h"

namespace {

// The script starts the battle at 0.5 s and fires until 59.8 s.
constexpr int kLastTimedFrame = 59 * 60;

class RealRun {
public:
    explicit RealRun(int stage) {
        _dataDir = std::filesystem::temp_directory_path() /
                   ("ironmoor-bench-" + std::to_string(::getpid()) + "-" + std::to_string(stage));
        std::filesystem::remove_all(_dataDir);
        app::AppOptions o;
        o.headless = true;
        o.dataDir = _dataDir.string();
        o.assetsDir = IRONMOOR_ASSETS_DIR;
        o.seed = 7;
        o.stage = stage;
        o.scriptFile = std::string(IRONMOOR_SOURCE_DIR) + "/bench/window-battle.jsonl";
        o.quitAfter = 3600;
        platform::SetLogToStderr(false);
        _run = std::make_unique<app::AppRun>(o);
        for (_frames = 1; _frames < 600 && !Playing(); ++_frames) _run->Frame();
    }
    ~RealRun() {
        _run.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_dataDir, ignored);
    }
    bool Playing() const {
        return !_run->Done() && ManagerController::Instance &&
               ManagerController::Instance->GameState == BattleState::Playing;
    }
    bool Timeable() const { return Playing() && _frames < kLastTimedFrame; }
    void Frame() {
        _run->Frame();
        ++_frames;
    }

private:
    std::filesystem::path _dataDir;
    std::unique_ptr<app::AppRun> _run;
    int _frames = 0;
};

void BM_RealFrame(benchmark::State& state) {
    const int stage = static_cast<int>(state.range(0));
    auto run = std::make_unique<RealRun>(stage);
    if (!run->Playing()) {
        state.SkipWithError("the battle did not start");
        return;
    }
    int restarted = 0;
    for (auto _ : state) {
        if (!run->Timeable()) {
            state.PauseTiming();
            run.reset();
            run = std::make_unique<RealRun>(stage);
            ++restarted;
            state.ResumeTiming();
        }
        run->Frame();
    }
    state.counters["restarted"] = restarted;
}
BENCHMARK(BM_RealFrame)->Arg(1)->Arg(97)->Unit(benchmark::kMicrosecond);

}  // namespace
