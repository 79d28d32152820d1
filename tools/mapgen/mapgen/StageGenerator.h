// StageGenerator: the 100 stages of Ironmoor, made from a seed.
//
// Guarantees: the same seed (and shelter) gives the same stages, value for value, on every platform; every
// stage it returns passes StageValidator and lets enemy tanks reach the wall on their own
// lattice; the stages of one GenerateAll are pairwise different. Stage 1 is the hand-made
// classic stage whatever the seed.
// Assumes: stage numbers 1 to StageCount.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mapgen/StageMap.h"

namespace mapgen {

struct GeneratedStage {
    int Number = 0;
    StageMap Map;
    std::string Motifs;
    int Repairs = 0;  // steel or water tiles turned into bricks to open routes
};

class StageGenerator {
public:
    static constexpr std::uint64_t DefaultSeed = 1;
    static constexpr int StageCount = 100;

    // `shelter` gives every stage that level instead of its own (StageShelter::ForStage): the
    // report measures each level on every stage so to choose them.
    explicit StageGenerator(std::uint64_t seed = DefaultSeed, std::optional<int> shelter = {})
        : _seed(seed), _shelter(shelter) {}

    // One stage; `attempt` picks another design of the same stage (used to avoid repeats).
    GeneratedStage Generate(int stage, int attempt = 0) const;
    // Stages 1 to StageCount, no two alike.
    std::vector<GeneratedStage> GenerateAll() const;
    // The map file text of a generated stage.
    static std::string Document(const GeneratedStage& stage);

private:
    std::uint64_t _seed;
    std::optional<int> _shelter;
};

}  // namespace mapgen
