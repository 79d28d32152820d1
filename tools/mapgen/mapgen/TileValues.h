// TileValues: the numbers the map files use for each material, and what a number means.
//
// Guarantees: a material's four values form the 2 x 2 group v, v + 1, v + 14, v + 15 of a tile
// sheet 14 tiles wide; bricks are placed cell by cell and take the quarter that matches the
// cell's row and column parity, so a 2 x 2 run of bricks always reads 9 10 / 23 24.
// Assumes: 0 is an empty cell; the sheet numbering counts from 1.
#pragma once

namespace mapgen {

enum class TileKind { Empty, Brick, Steel, Water, Tree, Unknown };

inline constexpr int BrickBase = 9;
inline constexpr int SteelBase = 11;
inline constexpr int WaterBase = 13;
inline constexpr int StillWaterBase = 41;
inline constexpr int TreeBase = 15;
inline constexpr int SheetWidth = 14;

// The value of the quarter (rowInGroup, colInGroup) of the group starting at `base`.
constexpr int GroupValue(int base, int rowInGroup, int colInGroup) {
    return base + colInGroup + SheetWidth * rowInGroup;
}
// The brick quarter that belongs on cell (row, col).
constexpr int BrickValueAt(int row, int col) { return GroupValue(BrickBase, row & 1, col & 1); }

// True when `value` is one of the four values of the group starting at `base`.
constexpr bool InGroup(int value, int base) {
    return value == base || value == base + 1 || value == base + SheetWidth || value == base + SheetWidth + 1;
}

// What a value means in the "Terrain" layer.
constexpr TileKind TerrainKind(int value) {
    if (value == 0) return TileKind::Empty;
    if (InGroup(value, BrickBase)) return TileKind::Brick;
    if (InGroup(value, SteelBase)) return TileKind::Steel;
    if (InGroup(value, WaterBase) || InGroup(value, StillWaterBase)) return TileKind::Water;
    return TileKind::Unknown;
}
// What a value means in the "Tree" layer.
constexpr TileKind TreeKind(int value) {
    if (value == 0) return TileKind::Empty;
    return InGroup(value, TreeBase) ? TileKind::Tree : TileKind::Unknown;
}
// What a value means in the "RockProtect" layer (ring blocks are steel).
constexpr TileKind RingKind(int value) {
    if (value == 0) return TileKind::Empty;
    return InGroup(value, SteelBase) ? TileKind::Steel : TileKind::Unknown;
}
// Bricks, steel and water stand in a tank's way; trees are driven under.
constexpr bool IsBlocking(TileKind kind) {
    return kind == TileKind::Brick || kind == TileKind::Steel || kind == TileKind::Water;
}
// Steel and water stop tanks for good; bricks only until they are shot away.
constexpr bool IsImpassable(TileKind kind) {
    return kind == TileKind::Steel || kind == TileKind::Water || kind == TileKind::Unknown;
}

}  // namespace mapgen
