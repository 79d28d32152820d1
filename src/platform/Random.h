// Random: the game's one seedable generator.
//
// Guarantees: a seed replays the same draws on every platform and compiler, because both the
// generator (xoshiro256** seeded through splitmix64) and every mapping onto a range are written
// here with fixed-width integer arithmetic; no standard distribution is involved.
// Integer draws are exactly uniform (rejection, no modulo bias); fractional draws are uniform over
// the closed range, both ends reachable.
// Assumes: one generator per owner; it is not shared between threads.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

class Random {
public:
    explicit Random(uint64_t seed = 1);

    // Restarts the sequence from this seed.
    void Seed(uint64_t seed);
    // Uniform over a .. b-1; returns a when b <= a.
    int Range(int a, int b);
    // Uniform over the closed range [a, b] (either order of the bounds).
    float Range(float a, float b);
    // Uniform over the closed range [0, 1].
    float Value();
    // The next raw 64 bits of the generator.
    uint64_t NextU64();

private:
    std::array<uint64_t, 4> _state{};
};

}  // namespace platform
