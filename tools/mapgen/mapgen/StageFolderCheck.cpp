/*
 * Checks a folder of stage files and gathers the faults as printable lines. It first collects the
 * files by stage number, then takes each through reading, layout checks and a comparison with the
 * sound stages before it, and last looks for gaps in the numbering. A fault at one step keeps that
 * file out of the later ones, but the run goes on with the next file.
 */
#include "mapgen/StageFolderCheck.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string_view>

#include "mapgen/StageDocument.h"
#include "mapgen/StageValidator.h"

namespace mapgen {

namespace {

std::string FileName(int stage) { return "Map" + std::to_string(stage) + ".json"; }

// The stage number of a file named Map<number>.json (no leading zeros), or 0.
int StageNumberOf(const std::string& name) {
    constexpr std::string_view prefix = "Map";
    constexpr std::string_view suffix = ".json";
    // The size test demands at least one character between prefix and suffix, so "Map.json" stops
    // here and digits[0] below always exists.
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // Four digits at most keep the number within 9999, so the sum below cannot overflow. Refusing
    // a leading zero gives each number a single file name, so "Map7.json" and "Map07.json" cannot
    // compete for one entry.
    if (digits.size() > 4 || digits[0] == '0') return 0;
    int number = 0;
    for (char digit : digits) {
        if (digit < '0' || digit > '9') return 0;
        number = number * 10 + (digit - '0');
    }
    return number;
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

}  // namespace

FolderCheckResult StageFolderCheck::Run(const std::filesystem::path& folder, int expectedStages) {
    FolderCheckResult result;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        result.Faults.push_back(folder.string() + ": [Unreadable] not a folder");
        return result;
    }
    // Directory iteration has no promised order; the map's sorted keys put the reports in number
    // order and make the lowest-numbered copy the original of a repeat.
    std::map<int, std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const int stage = StageNumberOf(entry.path().filename().string());
        if (stage > 0 && entry.is_regular_file()) files[stage] = entry.path();
    }
    auto report = [&](int stage, const StageFault& fault) {
        result.Faults.push_back(FileName(stage) + ": [" + FaultKindName(fault.Kind) + "] " + fault.Text);
    };
    // A multimap, because different stages may share a digest and each must stay available for
    // comparison.
    std::multimap<std::uint64_t, std::pair<int, StageMap>> sound;
    for (const auto& [stage, path] : files) {
        ++result.StagesChecked;
        std::string text;
        if (!ReadWholeFile(path, text)) {
            report(stage, {FaultKind::Unreadable, "cannot be read"});
            continue;
        }
        StageMap map;
        StageFaults faults = StageDocument::Read(text, map);
        if (faults.empty()) faults = StageValidator::Check(map);
        for (const StageFault& fault : faults) report(stage, fault);
        if (!faults.empty()) continue;
        // Digests only narrow the search; equal layers are what make a repeat.
        const std::uint64_t digest = map.Digest();
        int repeats = 0;
        // Zero can stand for "no repeat" because collected stage numbers start at 1.
        for (auto [it, end] = sound.equal_range(digest); it != end && repeats == 0; ++it)
            if (it->second.second == map) repeats = it->second.first;
        if (repeats != 0) {
            report(stage, {FaultKind::DuplicateStage, "same layers as " + FileName(repeats)});
        } else {
            sound.emplace(digest, std::make_pair(stage, map));
        }
    }
    // With files 1 and 3 and three expected stages, only Map2.json is reported. Zero expected
    // stages skips the loop, and files numbered above the range are still checked.
    for (int stage = 1; stage <= expectedStages; ++stage)
        if (!files.count(stage))
            report(stage,
                   {FaultKind::MissingStage, "missing (expected Map1.json to " + FileName(expectedStages) + ")"});
    return result;
}

}  // namespace mapgen
