/*
 * Stores and edits stage tiles as three flat row-major arrays, one per layer. Group and brick
 * writers go through Set, so its coordinate assertion covers them too, and BareStage uses them to
 * build the starting stage.
 */
#include "battle/StageMap.h"

#include <cassert>

namespace stagerules {

const char* LayerName(StageLayer layer) {
    switch (layer) {
        case StageLayer::Terrain: return battlefield::kTerrainLayer.data();
        case StageLayer::Tree: return battlefield::kTreeLayer.data();
        case StageLayer::RockProtect: return battlefield::kRingLayer.data();
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

int StageMap::At(StageLayer layer, int row, int col) const {
    assert(InsideMap(row, col));
    return Layer(layer)[CellIndex(row, col)];
}

void StageMap::Set(StageLayer layer, int row, int col, int value) {
    assert(InsideMap(row, col));
    Layer(layer)[CellIndex(row, col)] = value;
}

// The top-left cell may be at most row and column 54, since the group also writes the next row and
// column.
void StageMap::SetGroup(StageLayer layer, int row, int col, int base) {
    for (int dr = 0; dr < 2; ++dr)
        for (int dc = 0; dc < 2; ++dc) Set(layer, row + dr, col + dc, GroupValue(base, dr, dc));
}

void StageMap::ClearGroup(StageLayer layer, int row, int col) {
    for (int dr = 0; dr < 2; ++dr)
        for (int dc = 0; dc < 2; ++dc) Set(layer, row + dr, col + dc, 0);
}

void StageMap::SetBrick(int row, int col) { Set(StageLayer::Terrain, row, col, BrickValueAt(row, col)); }

// The eight anchors cover 32 cells, exactly the 6 x 8 castle box less the 4 x 4 castle, so this
// fills the whole wall.
StageMap BareStage() {
    StageMap map;
    for (const Cell& anchor : RingAnchors) {
        map.SetGroup(StageLayer::RockProtect, anchor.Row, anchor.Col, kSteelBase);
        for (int dr = 0; dr < 2; ++dr)
            for (int dc = 0; dc < 2; ++dc) map.SetBrick(anchor.Row + dr, anchor.Col + dc);
    }
    return map;
}

std::uint64_t StageMap::Digest() const {
    std::uint64_t hash = 14695981039346656037ull;
    for (const LayerData& layer : _layers) {
        for (int value : layer) {
            // Mixes in a whole cell value per step, not a byte. Going through 32 bits keeps a
            // negative value from spreading its sign into the upper half.
            hash ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(value));
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

}  // namespace stagerules
