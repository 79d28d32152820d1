/*
 * Draws a map as text by choosing one symbol per cell and doubling it. The order of the tests
 * decides what shows where several things share a cell.
 */
#include "mapgen/StagePreview.h"

namespace mapgen {

namespace {

char Symbol(const StageMap& map, int row, int col) {
    if (InFrame(row, col)) return '+';
    if (CastleCells.Contains(row, col)) return 'C';
    const TileKind terrain = map.Terrain(row, col);
    // A tree hides the terrain kind: '%' stands for a tree over anything that is not empty.
    if (map.HasTree(row, col)) return terrain == TileKind::Empty ? 'T' : '%';
    switch (terrain) {
        case TileKind::Brick: return '#';
        case TileKind::Steel: return '@';
        case TileKind::Water: return '~';
        case TileKind::Unknown: return '?';
        default: break;
    }
    // Reached only on empty cells, so an obstacle on a start or spawn shows as itself.
    if (TankCells(PlayerStart).Contains(row, col)) return 'P';
    for (const Cell& spawn : EnemySpawns)
        if (TankCells(spawn).Contains(row, col)) return 'E';
    return '.';
}

}  // namespace

std::string StagePreview::Render(const StageMap& map) {
    std::string out;
    out.reserve(MapSize * (2 * MapSize + 1));
    for (int row = 0; row < MapSize; ++row) {
        for (int col = 0; col < MapSize; ++col) out.append(2, Symbol(map, row, col));
        out += '\n';
    }
    return out;
}

}  // namespace mapgen
