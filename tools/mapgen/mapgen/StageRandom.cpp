/*
 * Produces repeatable random numbers from a 64-bit state with integer arithmetic alone. The range,
 * chance and weight helpers all draw through Below, so adding or removing one call shifts every
 * later result.
 */
#include "mapgen/StageRandom.h"

namespace mapgen {

namespace {

std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

// Each part is mixed into the running seed, so the order of the parts matters.
std::uint64_t StageRandom::MixSeed(std::initializer_list<std::uint64_t> parts) {
    std::uint64_t seed = 0x49524F4E4D4F4F52ull;
    for (std::uint64_t part : parts) seed = Mix(seed ^ Mix(part + 0x9E3779B97F4A7C15ull));
    return seed;
}

std::uint64_t StageRandom::Next() {
    _state += 0x9E3779B97F4A7C15ull;
    return Mix(_state);
}

int StageRandom::Below(int bound) {
    if (bound <= 0) return 0;
    // Multiply-shift maps 32 random bits onto the range without a division's bias pattern.
    const std::uint64_t bits = Next() >> 32;
    // With bound 10, bits of 2^31 give 5. Bits stay below 2^32, so the result stays below bound.
    return static_cast<int>((bits * static_cast<std::uint64_t>(bound)) >> 32);
}

int StageRandom::Between(int low, int high) {
    if (high < low) return low;
    return low + Below(high - low + 1);
}

bool StageRandom::Chance(int permille) { return Below(1000) < permille; }

// Weights {2, 0, 3} total 5: picks 0 and 1 give index 0, picks 2 to 4 give index 2.
int StageRandom::Weighted(std::initializer_list<int> weights) {
    int total = 0;
    for (int w : weights) total += w > 0 ? w : 0;
    if (total == 0) return 0;
    int pick = Below(total);
    int index = 0;
    for (int w : weights) {
        if (w > 0) {
            if (pick < w) return index;
            pick -= w;
        }
        ++index;
    }
    return index - 1;
}

}  // namespace mapgen
