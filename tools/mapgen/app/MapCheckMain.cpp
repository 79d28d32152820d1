// ironmoor_mapcheck: validates every stage map in a folder.
//
// Guarantees: one line per fault on standard output ("MapN.json: [Kind] text"), exit 1 when
// there is any, 0 when every stage passes; a bad command line exits 2 with one line on
// standard error.
// Assumes: nothing about the folder; a missing folder is itself a fault.
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "mapgen/StageFolderCheck.h"
#include "mapgen/StageGenerator.h"

int main(int argc, char** argv) {
    CLI::App app{"Checks the Ironmoor stage maps of a folder."};
    std::string folder;
    int stages = mapgen::StageGenerator::StageCount;
    app.add_option("folder", folder, "folder holding Map1.json ..")->required();
    app.add_option("--stages", stages, "stage files expected (Map1.json .. MapN.json); 0 checks only what is there")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "ironmoor_mapcheck: " << e.what() << "\n";
        return 2;
    }
    try {
        const mapgen::FolderCheckResult result = mapgen::StageFolderCheck::Run(folder, stages);
        for (const std::string& line : result.Faults) std::cout << line << "\n";
        if (!result.Passed()) return 1;
        std::cout << "ironmoor_mapcheck: " << result.StagesChecked << " stages pass\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "ironmoor_mapcheck: " << e.what() << "\n";
        return 1;
    }
}
