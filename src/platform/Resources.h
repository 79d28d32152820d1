// Resources: read-only game data (maps, templates' data, popups' texts) loaded by path.
//
// A path names a file under the assets folder without its extension ("Maps/Map7" reads
// assets/Maps/Map7.json or .txt). Paths that would leave the assets folder are refused.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Larger than any map the game ships (about 30 kB) by far, small enough to read at once.
inline constexpr size_t kMaxResourceBytes = 8 * 1024 * 1024;

class Resources {
public:
    explicit Resources(std::filesystem::path root = IRONMOOR_ASSETS_DIR) : _root(std::move(root)) {}

    void SetRoot(std::filesystem::path root) { _root = std::move(root); }
    const std::filesystem::path& Root() const { return _root; }

    // The text of the resource, or nullopt when there is none; a file that is not a regular file
    // or is larger than kMaxResourceBytes is not read, and `error` (when given) says why.
    std::optional<std::string> LoadText(std::string_view path, std::string* error = nullptr) const;
    // A resource given in memory, found before any file (tests, generated data).
    void Override(std::string path, std::string text) { _overrides[std::move(path)] = std::move(text); }
    void ClearOverrides() { _overrides.clear(); }
    // The file a path resolves to, or nullopt.
    std::optional<std::filesystem::path> Resolve(std::string_view path) const;

private:
    std::filesystem::path _root;
    std::map<std::string, std::string, std::less<>> _overrides;
};

}  // namespace platform
