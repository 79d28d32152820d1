// Battle figures: reading stage 1's map, building it (from an empty pool and from a warm one),
// and one frame of stage 1 in play (BM_BattleStep: the battle scene with the event system, as
// the game installs it, nothing drawn).
//
// BM_BuildStage/0 builds with a fresh world each time (empty pool: every block object is made);
// BM_BuildStage/1 builds after the previous build's blocks went back to the pool, as the next
// level does — its "created" counter must stay 0. Both time the parse and the build, not the
// set-up of the controller or the recycling in between.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "battle/ManagerController.h"
#include "battle/MapDocument.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/World.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"
#include "scenes/GameContent.h"
#include "settings/Context.h"
#include "settings/DataManager.h"

namespace {

std::string StageText(int n) {
    platform::Resources assets;
    auto text = assets.LoadText("Maps/Map" + std::to_string(n));
    return text ? *text : std::string();
}

// A world with the game registered, on a manual clock, with its own settings store.
struct Battle {
    platform::ManualClock clock;
    std::unique_ptr<platform::Prefs> prefs = platform::Prefs::OpenInMemory();
    std::unique_ptr<platform::World> world = std::make_unique<platform::World>(clock);

    Battle() {
        platform::SetLogToStderr(false);
        scenes::ResetGameStatics();
        world->SetService<platform::Prefs>(prefs.get());
        DataManager::SetStore(prefs.get());
        platform::EventSystem::Install(*world);
        scenes::RegisterGameContent(*world);
    }
    ~Battle() {
        world.reset();
        DataManager::SetStore(nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(1.0 / 60.0);
            world->RunFrame();
        }
    }
    // A bare controller with its map parent, awake (as the scene's would be).
    ManagerController* FreshController() {
        platform::World::BuildScope build(*world);
        auto* map = world->CreateObject("GameMap");
        auto* o = world->CreateObject("ManagerController");
        auto* c = o->AddComponent<ManagerController>();
        c->GameMap = map;
        for (int v = 1; v <= 56; ++v) c->ImgsBlock.push_back("tile_" + std::to_string(v));
        return c;
    }
    void Retire(ManagerController* c) {
        auto* map = c->GameMap.Get();
        world->DestroyImmediate(&c->gameObject());
        if (map) world->DestroyImmediate(map);
    }
};

void BM_ParseStage(benchmark::State& state) {
    const std::string text = StageText(1);
    std::string error;
    for (auto _ : state) {
        auto doc = MapDocument::Parse(text, error);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseStage)->Unit(benchmark::kMicrosecond);

void BM_BuildStage(benchmark::State& state) {
    const bool warm = state.range(0) == 1;
    const std::string text = StageText(1);
    std::string error;
    auto battle = std::make_unique<Battle>();
    ManagerController* controller = nullptr;
    if (warm) {
        controller = battle->FreshController();
        controller->BuildMap(*MapDocument::Parse(text, error));
        controller->RecyleAll();
        battle->Retire(controller);
    }
    size_t createdBefore = battle->world->ObjectPool().CreatedCount("Block");
    size_t blocks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!warm) {
            battle.reset();
            battle = std::make_unique<Battle>();
            createdBefore = 0;
        }
        controller = battle->FreshController();
        state.ResumeTiming();

        controller->BuildMap(*MapDocument::Parse(text, error));

        state.PauseTiming();
        blocks = battle->world->ObjectPool().CreatedCount("Block");
        if (warm) {
            controller->RecyleAll();
            battle->Retire(controller);
        }
        state.ResumeTiming();
    }
    state.counters["created"] = static_cast<double>(battle->world->ObjectPool().CreatedCount("Block") - createdBefore);
    state.counters["blockObjects"] = static_cast<double>(blocks);
}
BENCHMARK(BM_BuildStage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BattleStep(benchmark::State& state) {
    Battle battle;
    auto startPlay = [&] {
        Context::currentLevel = 1;
        battle.world->LoadSceneNow("GameScene");
        battle.Frames(1);
        if (auto* start = battle.world->Find("buttonStart")) start->GetComponent<platform::Button>()->Click();
        for (int i = 0; i < 600; ++i) {
            auto* c = ManagerController::Instance.Get();
            if (c && c->GameState == BattleState::Playing) break;
            battle.Frames(1);
        }
        battle.world->InputState().QueueKey(platform::Key::Space, true);
    };
    startPlay();
    int frames = 0;
    for (auto _ : state) {
        auto* c = ManagerController::Instance.Get();
        if (!c || c->GameState != BattleState::Playing || ++frames > 3600) {
            state.PauseTiming();
            if (c) c->RecyleAll();
            startPlay();
            frames = 0;
            state.ResumeTiming();
        }
        battle.clock.Advance(1.0 / 60.0);
        battle.world->RunFrame();
    }
    state.counters["objects"] = static_cast<double>(battle.world->ObjectCount());
}
BENCHMARK(BM_BattleStep)->Unit(benchmark::kMicrosecond);

}  // namespace
