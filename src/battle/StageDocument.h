// StageDocument: a stage as a Tiled JSON map file, written and read back.
//
// Guarantees: Write gives the same bytes for the same map and properties (fixed key order, one
// line per map row inside each "data" array, a final newline); Read reports every file-format
// fault it finds (one line each) and fills the map only from layers that are well formed, so a
// map read without faults holds exactly what the file holds.
// Assumes: the tileset "ironmoor-tiles.tsx" (first gid 1) sits beside the map files.
#pragma once

#include <string>
#include <string_view>

#include "battle/StageFault.h"
#include "battle/StageMap.h"

namespace stagerules {

inline constexpr const char* TilesetSource = "ironmoor-tiles.tsx";

// Custom map properties stored with a stage, for people reading the files.
struct StageProperties {
    int Stage = 0;
    std::string Motifs;
};

class StageDocument {
public:
    static std::string Write(const StageMap& map, const StageProperties& properties);
    // Parses `text` into `map`; returns the file-format faults (empty when the file is sound).
    static StageFaults Read(std::string_view text, StageMap& map);
};

}  // namespace stagerules
