// Preference store costs on a file store in a temporary folder: a read is asked of the store on
// every use of a setting, so it must stay in the microseconds; a write commits at once.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/Prefs.h"

namespace {

class TempStore {
public:
    explicit TempStore(const char* name)
        : _dir(std::filesystem::temp_directory_path() / ("ironmoor-bench-" + std::to_string(::getpid()) + "-" + name)) {
        std::filesystem::remove_all(_dir);
        prefs = platform::Prefs::Open(_dir / "prefs.db");
    }
    ~TempStore() {
        prefs.reset();
        std::filesystem::remove_all(_dir);
    }
    std::unique_ptr<platform::Prefs> prefs;

private:
    std::filesystem::path _dir;
};

void BM_PrefsRead(benchmark::State& state) {
    TempStore store("read");
    for (int i = 0; i < 40; ++i) store.prefs->SetInt("KEY_" + std::to_string(i), i);
    // One read an iteration, alternating a stored key and an absent one (read with its default).
    bool stored = false;
    for (auto _ : state) {
        stored = !stored;
        benchmark::DoNotOptimize(store.prefs->GetInt(stored ? "KEY_17" : "ABSENT", 1));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsRead);

void BM_PrefsWrite(benchmark::State& state) {
    TempStore store("write");
    int i = 0;
    for (auto _ : state) store.prefs->SetInt("MAX_LEVEL", ++i);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsWrite);

}  // namespace
