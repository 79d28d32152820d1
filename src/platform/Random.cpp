// Random: xoshiro256** (Blackman and Vigna) seeded through splitmix64.
//
// Guarantees: the sequence depends on the seed alone. Value() takes the top 24 bits of a draw and
// divides by 2^24 - 1, so it lands on one of 2^24 evenly spaced points of [0, 1] including both
// ends; a float has 24 significant bits, so no finer grid would survive the conversion anyway.
// Assumes: nothing beyond fixed-width unsigned arithmetic wrapping modulo 2^64.
#include "platform/Random.h"

#include <algorithm>

namespace platform {
namespace {

uint64_t SplitMix64(uint64_t& x) {
    x += 0x9E3779B97F4A7C15ull;
    uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t RotateLeft(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

constexpr uint64_t kUnitSteps = (1ull << 24) - 1;

}  // namespace

Random::Random(uint64_t seed) { Seed(seed); }

void Random::Seed(uint64_t seed) {
    // splitmix64 never yields four zero words in a row, so the all-zero state (a fixed point of
    // xoshiro) cannot arise from any seed.
    uint64_t x = seed;
    for (auto& word : _state) word = SplitMix64(x);
}

uint64_t Random::NextU64() {
    const uint64_t result = RotateLeft(_state[1] * 5, 7) * 9;
    const uint64_t t = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = RotateLeft(_state[3], 45);
    return result;
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    // Draws below `threshold` would make the low residues more likely than the high ones.
    const uint64_t threshold = (0 - span) % span;
    uint64_t r = NextU64();
    while (r < threshold) r = NextU64();
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(r % span));
}

float Random::Value() {
    const uint64_t step = NextU64() >> 40;
    return static_cast<float>(static_cast<double>(step) / static_cast<double>(kUnitSteps));
}

float Random::Range(float a, float b) {
    const double unit = static_cast<double>(Value());
    // Interpolating in double keeps a + (b - a) * 1 equal to b for float bounds; the clamp guards
    // the last rounding step to float.
    const double value = static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * unit;
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    return std::clamp(static_cast<float>(value), lo, hi);
}

}  // namespace platform
