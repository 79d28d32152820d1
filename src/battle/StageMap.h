// StageMap: the three tile layers of one stage, 56 x 56 values each.
//
// Guarantees: always the full grid size, every value 0 until written; layers are compared and
// hashed value by value, so two stages are "the same" exactly when their files would hold the
// same data.
// Assumes: callers pass coordinates inside the map (checked with assertions in debug builds).
#pragma once

#include <array>
#include <cstdint>

#include "battle/StageGeometry.h"
#include "battle/Vocabulary.h"

namespace stagerules {

// The tile values and their meaning are the game's own (battle/Vocabulary.h).
using battlefield::BrickValueAt;
using battlefield::GroupValue;
using battlefield::InGroup;
using battlefield::IsBlocking;
using battlefield::IsImpassable;
using battlefield::kBrickBase;
using battlefield::kSheetWidth;
using battlefield::kSteelBase;
using battlefield::kStillWaterBase;
using battlefield::kTreeBase;
using battlefield::kWaterBase;
using battlefield::RingKind;
using battlefield::TerrainKind;
using battlefield::TileKind;
using battlefield::TreeKind;

enum class StageLayer { Terrain = 0, Tree = 1, RockProtect = 2 };
inline constexpr std::array<StageLayer, 3> AllLayers{StageLayer::Terrain, StageLayer::Tree, StageLayer::RockProtect};
// The layer's name as it appears in the map file.
const char* LayerName(StageLayer layer);

using LayerData = std::array<int, CellCount>;

class StageMap {
public:
    int At(StageLayer layer, int row, int col) const;
    void Set(StageLayer layer, int row, int col, int value);
    const LayerData& Layer(StageLayer layer) const { return _layers[static_cast<int>(layer)]; }
    LayerData& Layer(StageLayer layer) { return _layers[static_cast<int>(layer)]; }

    // Kind of the "Terrain" value on a cell.
    TileKind Terrain(int row, int col) const { return TerrainKind(At(StageLayer::Terrain, row, col)); }
    bool HasTree(int row, int col) const { return At(StageLayer::Tree, row, col) != 0; }

    // Writes the four values of a 2 x 2 group with its top-left cell at (row, col).
    void SetGroup(StageLayer layer, int row, int col, int base);
    // Clears the four cells of a 2 x 2 group in one layer.
    void ClearGroup(StageLayer layer, int row, int col);
    // Writes a brick quarter on one cell of "Terrain".
    void SetBrick(int row, int col);

    // A stable 64-bit digest of all three layers (FNV-1a), for spotting repeated stages.
    std::uint64_t Digest() const;

    friend bool operator==(const StageMap&, const StageMap&) = default;

private:
    std::array<LayerData, 3> _layers{};
};

// The smallest sound stage: nothing but the castle's brick wall and its steel ring, the parts
// every stage has in the same place (a new stage in the editor starts from it).
StageMap BareStage();

}  // namespace stagerules
