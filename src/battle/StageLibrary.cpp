/*
 * Turns stage names into file paths and moves stages between the folder and memory, with no cached
 * state: each call works on the disk as it is then. Names and files map both ways through FileStem
 * and NameOfStem, and listing, saving and renaming rely on that mapping being exact. Loading goes
 * from bytes to StageDocument to StageValidator, and saving runs the validator before it writes
 * anything. List feeds FreeName, so a free name is judged from the same entries the player sees.
 */
#include "battle/StageLibrary.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <system_error>

#include "battle/StageDocument.h"
#include "battle/StageValidator.h"
#include "platform/DataFolder.h"
#include "platform/InputFile.h"

namespace {

// The same file name is used for the source under the assets' "Maps" and for the copy beside the
// stages.
constexpr const char* kTileSet = "ironmoor-tiles.tsx";
constexpr const char* kTilePicture = "ironmoor-tiles.png";
// A stage file is about 30 kB; nothing larger is one of ours.
constexpr std::size_t kMaxStageFile = 256 * 1024;

// Borrows the text without copying it, so the text must outlive the span; the callers pass it on
// within one full expression.
std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

// Only builds the paths; nothing is created or read on disk here.
StageLibrary::StageLibrary(std::filesystem::path root, std::filesystem::path assets)
    : _folder(std::move(root) / kFolder), _assets(std::move(assets)) {}

bool StageLibrary::ValidName(std::string_view name) {
    if (name.empty() || name.size() > kMaxName || name.front() == ' ' || name.back() == ' ') return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char ch = name[i];
        const bool letter = (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        // Reading name[i - 1] is in range because a leading space was refused above, so a space
        // here has i of at least 1. "A B" passes, while "A  B" fails on its second space.
        if (!letter && !(ch == ' ' && name[i - 1] != ' ')) return false;
    }
    return true;
}

// Reverses NameOfStem for valid names: "STAGE 1" becomes "stage-1" and comes back unchanged. Names
// with dashes or lower case would not survive the round trip, which is why ValidName refuses them.
std::string StageLibrary::FileStem(std::string_view name) {
    std::string stem(name);
    for (char& ch : stem) ch = ch == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return stem;
}

std::string StageLibrary::NameOfStem(std::string_view stem) {
    std::string name(stem);
    for (char& ch : name) ch = ch == '-' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return name;
}

// The key follows the name, as in "StageBest:stage-1" for "STAGE 1", so a renamed stage has a
// different key.
std::string StageLibrary::BestKey(std::string_view name) { return "StageBest:" + FileStem(name); }

std::optional<stagerules::StageMap> StageLibrary::ReadFile(const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (auto status = platform::ReadInputFile(file, kMaxStageFile, text); status != platform::InputFileStatus::Ok) {
        error = platform::DescribeInputFileStatus(status, kMaxStageFile);
        return std::nullopt;
    }
    stagerules::StageMap map;
    stagerules::StageFaults faults = stagerules::StageDocument::Read(text, map);
    // The validator runs only on a map that was read without faults. Just the first fault reaches
    // the caller's message.
    if (faults.empty()) faults = stagerules::StageValidator::Check(map);
    if (!faults.empty()) {
        error = "is not a sound stage: " + faults.front().Text;
        return std::nullopt;
    }
    return map;
}

bool StageLibrary::WriteFile(const std::filesystem::path& file, const stagerules::StageMap& map) {
    return platform::DataFolder::WriteFileAtomically(file, Bytes(stagerules::StageDocument::Write(map, {})));
}

std::vector<StageLibrary::Entry> StageLibrary::List() const {
    std::vector<Entry> entries;
    std::error_code ec;
    // An error from opening or advancing the iterator ends the loop without throwing, so an absent
    // folder gives an empty list.
    for (std::filesystem::directory_iterator it(_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto& path = it->path();
        if (path.extension() != ".json") continue;
        const std::string name = NameOfStem(path.stem().string());
        // The round trip admits only the exact spelling FileStem would produce. "Stage-1.json"
        // yields the name "STAGE 1", whose stem is "stage-1", so that file is skipped.
        if (!ValidName(name) || FileStem(name) != path.stem().string()) continue;
        std::string error;
        // A file that fails to read stays in the list with an empty map; its reason is dropped
        // here.
        entries.push_back({name, path, ReadFile(path, error)});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

bool StageLibrary::WriteTileSet() const {
    auto tiles = platform::DataFolder::ReadWholeFile(_assets / "Maps" / kTileSet);
    auto picture = platform::DataFolder::ReadWholeFile(_assets / "art" / "tilesheet.png");
    if (!tiles || !picture) return false;
    std::string text(tiles->begin(), tiles->end());
    // Beside the stages the picture is the tile set's neighbour, not the assets' art.
    const std::string from = "../art/tilesheet.png";
    // If the path is not found, the tile set is copied with its text unchanged.
    if (auto at = text.find(from); at != std::string::npos) text.replace(at, from.size(), kTilePicture);
    return platform::DataFolder::WriteFileAtomically(_folder / kTileSet, Bytes(text)) &&
           platform::DataFolder::WriteFileAtomically(_folder / kTilePicture, *picture);
}

bool StageLibrary::Save(std::string_view name, const stagerules::StageMap& map, std::string& error) const {
    if (!ValidName(name)) {
        error = "a name is 1 to 16 letters, digits and single spaces";
        return false;
    }
    if (!stagerules::StageValidator::Passes(map)) {
        error = "the stage has problems";
        return false;
    }
    // The map is written first, so false can also mean that the map is on disk and only the tile
    // set failed.
    if (!WriteFile(_folder / (FileStem(name) + ".json"), map) || !WriteTileSet()) {
        error = "cannot write to " + _folder.string();
        return false;
    }
    return true;
}

bool StageLibrary::Rename(std::string_view from, std::string_view to, std::string& error) const {
    if (!ValidName(to)) {
        error = "a name is 1 to 16 letters, digits and single spaces";
        return false;
    }
    const auto source = _folder / (FileStem(from) + ".json");
    const auto target = _folder / (FileStem(to) + ".json");
    std::error_code ec;
    // Must come before the existence test, or renaming a stage to its own name would be refused as
    // taken.
    if (source == target) return true;
    // Tested first because a rename may silently replace an existing target file.
    if (std::filesystem::exists(target, ec)) {
        error = "a stage of that name exists";
        return false;
    }
    std::filesystem::rename(source, target, ec);
    if (ec) {
        error = "cannot rename " + source.string();
        return false;
    }
    return true;
}

// False covers both a failed removal and a file that was not there.
bool StageLibrary::Delete(std::string_view name) const {
    std::error_code ec;
    return std::filesystem::remove(_folder / (FileStem(name) + ".json"), ec);
}

// Fills the lowest gap: with STAGE 1 and STAGE 3 present it returns STAGE 2. Broken files count as
// taken, since List includes them.
std::string StageLibrary::FreeName() const {
    const auto entries = List();
    for (int n = 1;; ++n) {
        std::string name = "STAGE " + std::to_string(n);
        if (std::none_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; })) return name;
    }
}
