/*
 * Finds a resource's text in two steps: an in-memory override for the path wins, otherwise the
 * path is resolved to a file under the root and read up to a size limit.
 */
#include "platform/Resources.h"

#include "platform/InputFile.h"

namespace platform {

std::optional<std::filesystem::path> Resources::Resolve(std::string_view path) const {
    std::filesystem::path rel(path);
    if (rel.empty() || rel.is_absolute()) return std::nullopt;
    // Any ".." part refuses the path, even one that would stay inside the root, such as "a/../b".
    for (auto& part : rel)
        if (part == "..") return std::nullopt;
    // The order is the precedence: Map7.json hides Map7.txt, and the name as given comes last.
    for (const char* ext : {".json", ".txt", ".xml", ""}) {
        auto p = _root / rel;
        p += ext;
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path, std::string* error) const {
    if (auto it = _overrides.find(path); it != _overrides.end()) return it->second;
    auto file = Resolve(path);
    if (!file) {
        if (error) *error = "is missing";
        return std::nullopt;
    }
    std::string text;
    const InputFileStatus status = ReadInputFile(*file, kMaxResourceBytes, text);
    if (status != InputFileStatus::Ok) {
        if (error) *error = DescribeInputFileStatus(status, kMaxResourceBytes);
        return std::nullopt;
    }
    return text;
}

}  // namespace platform
