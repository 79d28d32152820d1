// ironmoor_mapgen: writes the 100 stage maps, or shows one stage as text.
//
// Guarantees: the same seed writes byte-identical files; after writing, the folder is checked
// with the same rules as ironmoor_mapcheck and any fault makes the run fail (exit 1). A bad
// command line exits 2 with one line on standard error.
// Assumes: the output folder may be created; files Map1.json .. Map100.json in it are replaced.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "mapgen/StageFolderCheck.h"
#include "mapgen/StageGenerator.h"
#include "mapgen/StageMetrics.h"
#include "mapgen/StagePreview.h"
#include "mapgen/StageShelter.h"

namespace {

int Preview(const mapgen::StageGenerator& generator, int stage) {
    // The whole set is generated so the preview shows exactly the stage that would be written,
    // repeats avoided included.
    const auto stages = generator.GenerateAll();
    const mapgen::GeneratedStage& shown = stages[stage - 1];
    const mapgen::StageMetrics metrics = mapgen::StageMetrics::Measure(shown.Map);
    std::cout << "Stage " << stage << ": " << shown.Motifs << "\n"
              << "steel " << metrics.SteelGroups << ", water " << metrics.WaterGroups << ", trees "
              << metrics.TreeGroups << ", brick cells " << metrics.BrickCells << ", open lanes " << metrics.OpenLanes
              << ", repaired tiles " << shown.Repairs << "\n"
              << mapgen::StagePreview::Render(shown.Map);
    return 0;
}

int WriteAll(const mapgen::StageGenerator& generator, const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const mapgen::GeneratedStage& stage : generator.GenerateAll()) {
        const std::filesystem::path path = folder / ("Map" + std::to_string(stage.Number) + ".json");
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << mapgen::StageGenerator::Document(stage);
        if (!out) {
            std::cerr << "ironmoor_mapgen: cannot write " << path.string() << "\n";
            return 1;
        }
    }
    const mapgen::FolderCheckResult check = mapgen::StageFolderCheck::Run(folder, mapgen::StageGenerator::StageCount);
    for (const std::string& line : check.Faults) std::cout << line << "\n";
    if (!check.Passed()) return 1;
    std::cout << "ironmoor_mapgen: wrote and checked " << check.StagesChecked << " stages in " << folder.string()
              << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes the Ironmoor stage maps Map1.json .. Map100.json."};
    std::string output;
    std::uint64_t seed = mapgen::StageGenerator::DefaultSeed;
    int preview = 0;
    std::optional<int> shelter;
    app.add_option("output", output, "folder to write the maps to (assets/Maps)");
    app.add_option("seed", seed, "generator seed")->capture_default_str();
    app.add_option("--preview", preview, "print stage N as text instead of writing files")
        ->check(CLI::Range(1, mapgen::StageGenerator::StageCount));
    app.add_option("--shelter", shelter, "give every stage this shelter level instead of its own (for calibrating)")
        ->check(CLI::Range(0, mapgen::StageShelter::Max));
    try {
        app.parse(argc, argv);
        if (preview == 0 && output.empty())
            throw CLI::ValidationError("output", "an output folder or --preview N is needed");
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "ironmoor_mapgen: " << e.what() << "\n";
        return 2;
    }
    try {
        const mapgen::StageGenerator generator(seed, shelter);
        return preview != 0 ? Preview(generator, preview) : WriteAll(generator, output);
    } catch (const std::exception& e) {
        std::cerr << "ironmoor_mapgen: " << e.what() << "\n";
        return 1;
    }
}
