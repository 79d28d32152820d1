/*
 * Holds a stage as cells of ground plus per-tile flags for trees, reserved places and open lanes,
 * and turns them into a StageMap. The constructor fixes the reserved tiles once; KeepOpen adds
 * lanes later and erases nothing, so lanes must be marked before the motifs paint. Painting passes
 * through Paintable separately for a tile and its mirror, and a refused tile is skipped silently.
 * Build only reads this state, so it can be called midway to measure a stage.
 */
#include "mapgen/StageCanvas.h"

namespace mapgen {

namespace {

// One shared cell is enough, so an area that covers only part of a tile still claims the whole
// tile.
bool TileTouches(int row, int col, const CellRect& cells) {
    for (int dr = 0; dr < 2; ++dr)
        for (int dc = 0; dc < 2; ++dc)
            if (cells.Contains(2 * row + dr, 2 * col + dc)) return true;
    return false;
}

// Mirroring swaps the sides: the old right edge becomes the new left one, which keeps Left <=
// Right.
CellRect MirrorRect(const CellRect& rect) {
    return {rect.Top, MirrorCol(rect.Right), rect.Bottom, MirrorCol(rect.Left)};
}

}  // namespace

StageCanvas::StageCanvas() {
    for (int row = 0; row < Tiles; ++row) {
        for (int col = 0; col < Tiles; ++col) {
            bool reserved = !InsideField(row, col) || TileTouches(row, col, CastleWithWall) ||
                            TileTouches(row, col, PlayerArea()) || TileTouches(row, col, MirrorRect(PlayerArea()));
            for (int spawn = 0; spawn < static_cast<int>(EnemySpawns.size()); ++spawn)
                reserved = reserved || TileTouches(row, col, EnemyArea(spawn));
            _reserved[TileIndex(row, col)] = reserved;
        }
    }
}

bool StageCanvas::Reserved(int row, int col) const {
    // Tiles off the map count as reserved, so the painters and ClearTile stop here before they
    // index the arrays.
    if (row < 0 || row >= Tiles || col < 0 || col >= Tiles) return true;
    return _reserved[TileIndex(row, col)];
}

void StageCanvas::KeepOpen(int row, int col) {
    if (!InsideField(row, col)) return;
    _open[TileIndex(row, col)] = true;
    _open[TileIndex(row, MirrorTile(col))] = true;
}

bool StageCanvas::KeptOpen(int row, int col) const { return InsideField(row, col) && _open[TileIndex(row, col)]; }

bool StageCanvas::AnyKeptOpen(const TileRect& rect) const {
    for (int row = rect.Top; row <= rect.Bottom; ++row)
        for (int col = rect.Left; col <= rect.Right; ++col)
            if (KeptOpen(row, col)) return true;
    return false;
}

bool StageCanvas::Paintable(int row, int col) const { return !Reserved(row, col) && !KeptOpen(row, col); }

void StageCanvas::PaintOneTile(int row, int col, Ground ground) {
    if (!Paintable(row, col)) return;
    for (int dr = 0; dr < 2; ++dr)
        for (int dc = 0; dc < 2; ++dc) _ground[CellIndex(2 * row + dr, 2 * col + dc)] = ground;
    // Solid ground removes the tree. Empty leaves the flag alone; PaintTree sets it itself
    // afterwards.
    if (ground != Ground::Empty) _trees[TileIndex(row, col)] = false;
}

void StageCanvas::PaintTile(int row, int col, Ground ground) {
    PaintOneTile(row, col, ground);
    PaintOneTile(row, MirrorTile(col), ground);
}

void StageCanvas::PaintTree(int row, int col) {
    for (int c : {col, MirrorTile(col)}) {
        if (!Paintable(row, c)) continue;
        // The ground goes first, so a tree never shares its tile with bricks, steel or water.
        PaintOneTile(row, c, Ground::Empty);
        _trees[TileIndex(row, c)] = true;
    }
}

// Unlike the painters, this tests only Reserved, so it also clears tiles in lanes kept open.
void StageCanvas::ClearTile(int row, int col) {
    for (int c : {col, MirrorTile(col)}) {
        if (Reserved(row, c)) continue;
        for (int dr = 0; dr < 2; ++dr)
            for (int dc = 0; dc < 2; ++dc) _ground[CellIndex(2 * row + dr, 2 * c + dc)] = Ground::Empty;
        _trees[TileIndex(row, c)] = false;
    }
}

void StageCanvas::PaintOneBrick(int cellRow, int cellCol) {
    const int row = cellRow / 2;
    const int col = cellCol / 2;
    if (!InsideMap(cellRow, cellCol) || !Paintable(row, col)) return;
    // A brick never shares a tile with steel or water: those fill their tile whole.
    const Ground tile = TileGround(row, col);
    // The whole tile is emptied, so the three cells beside the new brick end up empty.
    if (tile == Ground::Steel || tile == Ground::Water || tile == Ground::StillWater)
        PaintOneTile(row, col, Ground::Empty);
    _ground[CellIndex(cellRow, cellCol)] = Ground::Brick;
    _trees[TileIndex(row, col)] = false;
}

void StageCanvas::PaintBrickCell(int cellRow, int cellCol) {
    PaintOneBrick(cellRow, cellCol);
    PaintOneBrick(cellRow, MirrorCol(cellCol));
}

void StageCanvas::PaintBrickQuarters(int row, int col, int quarterMask) {
    // Mask 5 sets bits 0 and 2: quarters 0 and 2 give cells (0, 0) and (1, 0), the tile's left
    // half. The mirror tile gets its right half.
    for (int quarter = 0; quarter < 4; ++quarter)
        if (quarterMask & (1 << quarter)) PaintBrickCell(2 * row + quarter / 2, 2 * col + quarter % 2);
}

Ground StageCanvas::GroundAt(int cellRow, int cellCol) const {
    if (!InsideMap(cellRow, cellCol)) return Ground::Empty;
    return _ground[CellIndex(cellRow, cellCol)];
}

bool StageCanvas::TreeAt(int row, int col) const {
    return row >= 0 && row < Tiles && col >= 0 && col < Tiles && _trees[TileIndex(row, col)];
}

// Empty does not mean paintable: an unpainted reserved or lane tile is empty too, and so is one
// off the map.
bool StageCanvas::TileEmpty(int row, int col) const {
    if (TreeAt(row, col)) return false;
    for (int dr = 0; dr < 2; ++dr)
        for (int dc = 0; dc < 2; ++dc)
            if (GroundAt(2 * row + dr, 2 * col + dc) != Ground::Empty) return false;
    return true;
}

StageMap StageCanvas::Build() const {
    StageMap map;
    for (int row = 0; row < Tiles; ++row) {
        for (int col = 0; col < Tiles; ++col) {
            // Trees are set before the switch, whose continue jumps straight to the next column.
            if (TreeAt(row, col)) map.SetGroup(StageLayer::Tree, 2 * row, 2 * col, kTreeBase);
            switch (TileGround(row, col)) {
                case Ground::Steel: map.SetGroup(StageLayer::Terrain, 2 * row, 2 * col, kSteelBase); continue;
                case Ground::Water: map.SetGroup(StageLayer::Terrain, 2 * row, 2 * col, kWaterBase); continue;
                case Ground::StillWater: map.SetGroup(StageLayer::Terrain, 2 * row, 2 * col, kStillWaterBase); continue;
                default: break;
            }
            // Bricks go cell by cell, since a tile may hold them on some quarters only, even with
            // its top-left cell empty.
            for (int dr = 0; dr < 2; ++dr)
                for (int dc = 0; dc < 2; ++dc)
                    if (GroundAt(2 * row + dr, 2 * col + dc) == Ground::Brick) map.SetBrick(2 * row + dr, 2 * col + dc);
        }
    }
    // The ring comes from fixed anchors, not from the painted cells, so every built map has it.
    for (const Cell& anchor : RingAnchors) {
        map.SetGroup(StageLayer::RockProtect, anchor.Row, anchor.Col, kSteelBase);
        for (int dr = 0; dr < 2; ++dr)
            for (int dc = 0; dc < 2; ++dc) map.SetBrick(anchor.Row + dr, anchor.Col + dc);
    }
    return map;
}

}  // namespace mapgen
