#include "platform/Resources.h"

#include <fstream>
#include <sstream>

namespace platform {

std::optional<std::filesystem::path> Resources::Resolve(std::string_view path) const {
    std::filesystem::path rel(path);
    if (rel.empty() || rel.is_absolute()) return std::nullopt;
    for (auto& part : rel)
        if (part == "..") return std::nullopt;
    for (const char* ext : {".json", ".txt", ".xml", ""}) {
        auto p = _root / rel;
        p += ext;
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
    if (auto it = _overrides.find(path); it != _overrides.end()) return it->second;
    auto file = Resolve(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace platform
