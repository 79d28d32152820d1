/*
 * Builds stages from the seed, stage number and attempt: a canvas is painted or designed,
 * repaired, built into a map and checked, and GenerateAll repeats this with rising attempts until
 * each stage's map digest is new.
 */
#include "mapgen/StageGenerator.h"

#include <set>
#include <stdexcept>

#include "mapgen/ClassicStage.h"
#include "mapgen/StageDesigner.h"
#include "mapgen/StageDocument.h"
#include "mapgen/StageRepair.h"
#include "mapgen/StageShelter.h"
#include "mapgen/StageValidator.h"

namespace mapgen {

GeneratedStage StageGenerator::Generate(int stage, int attempt) const {
    GeneratedStage result;
    result.Number = stage;
    // A shelter of 0 given to the constructor still overrides the stage's own level; only an empty
    // optional falls back.
    const int shelter = _shelter.value_or(StageShelter::ForStage(stage));
    if (stage == 1 && attempt == 0) {
        StageCanvas canvas = ClassicStage::Paint(shelter);
        result.Repairs = StageRepair::Repair(canvas);
        result.Map = canvas.Build();
        result.Motifs = "classic shelter:" + std::to_string(shelter);
    } else {
        StageDesign design = StageDesigner::Design(stage, _seed, attempt, shelter);
        // Repair edits the canvas in place, so it has to run before Build or the map would miss
        // the carved routes.
        result.Repairs = StageRepair::Repair(design.Canvas);
        result.Map = design.Canvas.Build();
        result.Motifs = design.Description;
    }
    // The canvas and the repair make these hold by construction; a failure here is a bug in
    // them, not a bad seed, so it is not papered over with another attempt.
    if (!StageValidator::Passes(result.Map) || !StageRepair::EnemiesReachWall(result.Map))
        throw std::logic_error("generated stage " + std::to_string(stage) + " does not pass its checks");
    return result;
}

std::vector<GeneratedStage> StageGenerator::GenerateAll() const {
    std::vector<GeneratedStage> stages;
    std::set<std::uint64_t> seen;
    for (int stage = 1; stage <= StageCount; ++stage) {
        // Stage 1 keeps attempt 0, the classic map, because nothing has been seen yet. For a later
        // stage the accepted attempt depends on the stages before it and is not stored, so
        // Generate(stage) alone can return a different map.
        for (int attempt = 0;; ++attempt) {
            GeneratedStage generated = Generate(stage, attempt);
            if (seen.insert(generated.Map.Digest()).second) {
                stages.push_back(std::move(generated));
                break;
            }
        }
    }
    return stages;
}

std::string StageGenerator::Document(const GeneratedStage& stage) {
    return StageDocument::Write(stage.Map, {stage.Number, stage.Motifs});
}

}  // namespace mapgen
