// DataFolder: the game's persistent data folder (preferences, cached pictures, analytics,
// notifications) and safe access to the files in it.
//
// Guarantees: names joined under the folder stay under it: absolute names, "." and ".."
// components, empty components and NUL bytes are refused, because names are built from
// downloaded data (an app id used as a picture's file name). Whole-file writes are atomic: a
// reader sees the old file or the new one, never a mix, also after a crash mid-write.
// Assumes: nobody plants symbolic links inside the folder; one process writes a given file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DataFolder {
public:
    // Resolves the folder (`explicitDir` from --data-dir when not empty, else
    // $XDG_DATA_HOME/ironmoor, else ~/.local/share/ironmoor) and creates it; nullopt, with an error
    // in the log, when it cannot be created.
    static std::optional<DataFolder> Open(const std::filesystem::path& explicitDir = {});
    // The folder Open would use without an explicit one, from the environment.
    static std::filesystem::path DefaultPath();
    // Uses `root` as it stands; the folder is not created.
    explicit DataFolder(std::filesystem::path root);

    // The folder itself.
    const std::filesystem::path& Root() const { return _root; }
    // The path of a relative name such as "Apps/17.png" under the folder; nullopt for a name that
    // could leave it or is not a plain relative path.
    std::optional<std::filesystem::path> Join(std::string_view relativeName) const;
    // Writes a whole file under the folder atomically, creating its sub-folders; false on a
    // refused name or an I/O failure.
    bool WriteFile(std::string_view relativeName, std::span<const uint8_t> bytes) const;
    // Same, for text.
    bool WriteFile(std::string_view relativeName, std::string_view text) const;
    // Reads a whole file under the folder; nullopt when refused, absent or unreadable.
    std::optional<std::vector<uint8_t>> ReadFile(std::string_view relativeName) const;

    // True when a relative name is safe to join under a folder (see Join).
    static bool IsSafeRelativeName(std::string_view relativeName);
    // Writes a whole file at any path atomically (temporary file in the same folder, synced, then
    // renamed over the target); creates the parent folders.
    static bool WriteFileAtomically(const std::filesystem::path& file, std::span<const uint8_t> bytes);
    // Reads a whole file at any path; nullopt when absent or unreadable.
    static std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& file);

private:
    std::filesystem::path _root;
};

}  // namespace platform
