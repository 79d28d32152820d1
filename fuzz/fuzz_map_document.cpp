// Stage maps are files anyone can edit: any bytes give a map the battle can build from, or a
// one-line reason. A map kept has only the three layer names, each at most twice, of its size.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "battle/MapDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto map = MapDocument::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!map) {
        if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();
        return 0;
    }
    if (map->width <= 0 || map->height <= 0 || map->width > 1024 || map->height > 1024) __builtin_trap();
    std::map<std::string, int> copies;
    for (const auto& layer : map->layers) {
        if (layer.name != "Terrain" && layer.name != "Tree" && layer.name != "RockProtect") __builtin_trap();
        if (++copies[layer.name] > 2) __builtin_trap();
        if (layer.data.size() != static_cast<size_t>(map->width) * static_cast<size_t>(map->height)) __builtin_trap();
    }
    return 0;
}
