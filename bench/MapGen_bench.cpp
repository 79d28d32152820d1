// How long the stage generator takes to make, check and write out all 100 stages.
#include <benchmark/benchmark.h>

#include "mapgen/StageGenerator.h"
#include "mapgen/StageValidator.h"

namespace {

// Each iteration generates the whole set of stages, runs the validator over each map and
// serialises each stage. The fault and byte totals exist to keep that work observable: they go to
// DoNotOptimize, so the compiler cannot drop the checking or the writing.
void BM_GenerateAllStages(benchmark::State& state) {
    const mapgen::StageGenerator generator;
    for (auto _ : state) {
        std::size_t bytes = 0;
        int faults = 0;
        for (const mapgen::GeneratedStage& stage : generator.GenerateAll()) {
            faults += static_cast<int>(mapgen::StageValidator::Check(stage.Map).size());
            bytes += mapgen::StageGenerator::Document(stage).size();
        }
        benchmark::DoNotOptimize(bytes);
        benchmark::DoNotOptimize(faults);
    }
    // Counts stages rather than iterations, so the reported rate is stages per second.
    state.SetItemsProcessed(state.iterations() * mapgen::StageGenerator::StageCount);
}
BENCHMARK(BM_GenerateAllStages)->Unit(benchmark::kMillisecond);

void BM_ValidateStage(benchmark::State& state) {
    // Generated once, ahead of the loop, so only the check is timed.
    const mapgen::GeneratedStage stage = mapgen::StageGenerator().Generate(100);
    for (auto _ : state) benchmark::DoNotOptimize(mapgen::StageValidator::Check(stage.Map));
}
BENCHMARK(BM_ValidateStage)->Unit(benchmark::kMicrosecond);

}  // namespace
