// StageRandom: the generator's own pseudo-random numbers (SplitMix64).
//
// Guarantees: the same seed gives the same sequence on every compiler, library and machine;
// only integer arithmetic on fixed-width types is used, never std:: distributions or floating
// point, so generated maps are byte-identical everywhere.
// Assumes: nothing; the state is a single 64-bit word.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace mapgen {

class StageRandom {
public:
    explicit StageRandom(std::uint64_t seed) : _state(seed) {}

    // Mixes several numbers into one well-spread seed.
    static std::uint64_t MixSeed(std::initializer_list<std::uint64_t> parts);

    std::uint64_t Next();
    // Uniform over 0 .. bound - 1; 0 when bound <= 0.
    int Below(int bound);
    // Uniform over low .. high inclusive; low when high < low.
    int Between(int low, int high);
    // True with a chance of `permille` / 1000.
    bool Chance(int permille);
    // Index into a list of non-negative weights, each chosen with chance weight / sum.
    int Weighted(std::initializer_list<int> weights);

private:
    std::uint64_t _state;
};

}  // namespace mapgen
