// StageFolderCheck: validates every stage file of a folder, as the map checker runs it.
//
// Guarantees: each fault is one line "MapN.json: [Kind] text", files in stage-number order;
// a file with format faults is not layout-checked (its grid would only add noise); stages with
// the same three layers are reported as duplicates of the first; with expectedStages > 0, every
// missing Map1.json .. Map<expectedStages>.json is a fault too.
// Assumes: stage files are named Map<number>.json; other files in the folder are ignored.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace mapgen {

struct FolderCheckResult {
    std::vector<std::string> Faults;
    int StagesChecked = 0;
    bool Passed() const { return Faults.empty(); }
};

class StageFolderCheck {
public:
    static FolderCheckResult Run(const std::filesystem::path& folder, int expectedStages);
};

}  // namespace mapgen
