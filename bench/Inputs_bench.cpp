// Outside input: time and peak heap of reading scripts and stage maps, against their size.
//
// Each benchmark times the parse, then parses once more with the heap counted and reports
// "peak/input": the most heap held at once during the parse, divided by the input's length. The
// readers promise a small multiple (the parsed lines or tiles are kept; the text is not copied).
// The count covers every operator new of the process during that one parse.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "app/Script.h"
#include "battle/MapDocument.h"

// The counting operator new below is malloc and its delete free; GCC, seeing both inlined into
// the standard containers, takes them for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<bool> counting{false};
std::atomic<long long> heapNow{0}, heapPeak{0};

void Note(void* p, bool allocated) {
    if (!p || !counting.load(std::memory_order_relaxed)) return;
    const long long size = static_cast<long long>(malloc_usable_size(p));
    const long long now = heapNow.fetch_add(allocated ? size : -size) + (allocated ? size : -size);
    long long peak = heapPeak.load();
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {}
}

// Runs `parse` once with the heap counted; the peak above what was held before it started.
template <typename Parse>
double PeakPerInputByte(size_t inputBytes, Parse parse) {
    heapNow = 0;
    heapPeak = 0;
    counting = true;
    parse();
    counting = false;
    return static_cast<double>(heapPeak.load()) / static_cast<double>(inputBytes);
}

std::string Taps(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "{\"t\": " + std::to_string(i * 0.001) + ", \"tap\": \"buttonStart\"}\n";
    return text;
}

void BM_ScriptOfTaps(benchmark::State& state) {
    const std::string text = Taps(static_cast<int>(state.range(0)));
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(app::Script::Parse(text, error));
    state.counters["peak/input"] = PeakPerInputByte(text.size(), [&] { app::Script::Parse(text, error); });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ScriptOfTaps)->Arg(200'000)->Unit(benchmark::kMillisecond);

void BM_ScriptOfOneLongLine(benchmark::State& state) {
    const std::string text = "{\"t\": 1, \"tap\": \"" + std::string(15 << 20, 'x') + "\"}\n";
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(app::Script::Parse(text, error));
    state.counters["peak/input"] = PeakPerInputByte(text.size(), [&] { app::Script::Parse(text, error); });
}
BENCHMARK(BM_ScriptOfOneLongLine)->Unit(benchmark::kMillisecond);

// A hostile line: 5 MB of "[", refused for its nesting at the ninth bracket, whatever follows.
void BM_ScriptOfDeepNesting(benchmark::State& state) {
    const std::string text(5 << 20, '[');
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(app::Script::Parse(text, error));
    state.counters["peak/input"] = PeakPerInputByte(text.size(), [&] { app::Script::Parse(text, error); });
}
BENCHMARK(BM_ScriptOfDeepNesting)->Unit(benchmark::kMillisecond);

// A map whose one layer holds more tiles than the largest map (refused), the size given last.
void BM_MapBeyondTheLargest(benchmark::State& state) {
    std::string text = R"({"layers":[{"name":"Terrain","data":[)";
    for (int i = 0; i < 4 * 1024 * 1024; ++i) text += "0,";
    text.back() = ']';
    text += R"(}],"width":56,"height":56})";
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(MapDocument::Parse(text, error));
    state.counters["peak/input"] = PeakPerInputByte(text.size(), [&] { MapDocument::Parse(text, error); });
}
BENCHMARK(BM_MapBeyondTheLargest)->Unit(benchmark::kMillisecond);

}  // namespace

void* operator new(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    Note(p, true);
    return p;
}
void operator delete(void* p) noexcept {
    Note(p, false);
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    Note(p, false);
    std::free(p);
}
