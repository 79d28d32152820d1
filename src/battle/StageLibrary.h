// StageLibrary: the player's own stages, as map files in the data folder's "stages/".
//
// Guarantees: a stage is stored as "<name>.json" in the game's own map format (the battle, the
// map tools and Tiled read it), with the tile set ("ironmoor-tiles.tsx" and its picture) written
// beside the maps on every save, so the folder opens in Tiled on its own. Names are what the
// player reads: 1 to kMaxName characters of A-Z, 0-9 and single spaces inside; the file name is
// the name in lower case with dashes for spaces, so every stage has exactly one file. Only stages
// the validator passes are saved; a file that does not read back as a sound stage is listed as
// broken and never played. Writes are atomic.
// Assumes: one game process writes the folder at a time.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/StageMap.h"

class StageLibrary {
public:
    static constexpr std::size_t kMaxName = 16;
    static constexpr const char* kFolder = "stages";

    struct Entry {
        std::string name;
        std::filesystem::path file;
        // Read and sound; a broken file shows in the list but cannot be played or edited.
        std::optional<stagerules::StageMap> map;
    };

    // `root` is the data folder; `assets` the game's assets (for the tile set).
    StageLibrary(std::filesystem::path root, std::filesystem::path assets);

    // Every stage of the folder, sorted by name.
    std::vector<Entry> List() const;
    // Saves (or overwrites) a stage; false with a reason for a bad name, a stage with problems or a
    // failed write.
    bool Save(std::string_view name, const stagerules::StageMap& map, std::string& error) const;
    bool Rename(std::string_view from, std::string_view to, std::string& error) const;
    bool Delete(std::string_view name) const;
    // The first free "STAGE n".
    std::string FreeName() const;

    static bool ValidName(std::string_view name);
    static std::string FileStem(std::string_view name);
    static std::string NameOfStem(std::string_view stem);
    // The preference key of a stage's best score.
    static std::string BestKey(std::string_view name);

    // Reads a stage file (any path); the reason when it is not a sound stage.
    static std::optional<stagerules::StageMap> ReadFile(const std::filesystem::path& file, std::string& error);
    // Writes a stage file (any path) in the game's map format.
    static bool WriteFile(const std::filesystem::path& file, const stagerules::StageMap& map);

    const std::filesystem::path& Folder() const { return _folder; }

private:
    bool WriteTileSet() const;
    std::filesystem::path _folder;
    std::filesystem::path _assets;
};
