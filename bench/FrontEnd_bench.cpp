// Front-end figures: reading a promotion catalogue of 100 apps (it arrives with the remote
// configuration and is read again from the cache at every start), and opening "State" — the
// start screen over the picker — as a return from a battle does.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "promotion/PromotionCatalogue.h"
#include "scenes/GameContent.h"
#include "settings/Context.h"
#include "settings/DataManager.h"

namespace {

std::string Catalogue(int apps) {
    std::string doc = "[";
    for (int i = 0; i < apps; ++i) {
        if (i) doc += ",";
        std::string id = "app" + std::to_string(i);
        doc += R"({"id":")" + id + R"(","name":"App )" + std::to_string(i) +
               R"(","link":"https://play.example/store/apps/details?id=com.maker.)" + id +
               R"(","image":"https://cdn.example/icons/)" + id + R"(.png","full_image":"https://cdn.example/full/)" +
               id + R"(.png","package":"com.maker.)" + id + R"(","score":)" + std::to_string(i % 7 + 1) + "}";
    }
    return doc + "]";
}

void BM_ParseCatalogue(benchmark::State& state) {
    const std::string doc = Catalogue(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(promotion::ParseCatalogue(doc));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}
BENCHMARK(BM_ParseCatalogue)->Arg(100);

void BM_OpenStateScene(benchmark::State& state) {
    platform::SetLogToStderr(false);
    scenes::ResetGameStatics();
    auto prefs = platform::Prefs::OpenInMemory();
    platform::ManualClock clock;
    platform::World world(clock);
    world.SetService<platform::Prefs>(prefs.get());
    scenes::RegisterGameContent(world);
    world.LoadSceneNow("State");
    Context::IsInit = true;  // later openings: no start-up
    for (auto _ : state) {
        world.LoadSceneNow("State");
        clock.Advance(1.0 / 60);
        world.RunFrame();
    }
    DataManager::SetStore(nullptr);
    platform::SetLogToStderr(true);
}
BENCHMARK(BM_OpenStateScene)->Unit(benchmark::kMicrosecond);

}  // namespace
