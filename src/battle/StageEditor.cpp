/*
 * Keeps one stage map under edit and changes it through brush strokes that can be taken back.
 * Paint snaps and clips the brush, then hands it on group by group or cell by cell, and a paint
 * that altered something marks the open stroke. BeginStroke copies the map and EndStroke files
 * that copy for Undo, so the two must enclose the writes. Load, Replace, Undo, Redo and Paint end
 * a real change in Changed, which renews the problem list and the revision number.
 */
#include "battle/StageEditor.h"

#include <algorithm>
#include <array>

#include "battle/StageValidator.h"

namespace stagerules {

namespace {

bool IsTwoByTwo(Material material) {
    return material == Material::Steel || material == Material::Water || material == Material::Trees;
}

bool InLargeGroup(const StageMap& map, int row, int col) {
    const TileKind kind = map.Terrain(row, col);
    return kind == TileKind::Steel || kind == TileKind::Water;
}

// The terrain and tree values of one 2 x 2 group: what a paint may change.
using GroupValues = std::array<int, 8>;

// Compared before and after a paint, so that laying the same material again counts as no change.
GroupValues GroupAt(const StageMap& map, int top, int left) {
    GroupValues values{};
    for (int i = 0; i < 4; ++i) {
        values[i] = map.At(StageLayer::Terrain, top + i / 2, left + i % 2);
        values[4 + i] = map.At(StageLayer::Tree, top + i / 2, left + i % 2);
    }
    return values;
}

}  // namespace

const char* MaterialName(Material material) {
    switch (material) {
        case Material::Brick: return "BRICK";
        case Material::Steel: return "STEEL";
        case Material::Water: return "WATER";
        case Material::Trees: return "TREES";
        case Material::Empty: return "EMPTY";
    }
    return "?";
}

StageEditor::StageEditor() : StageEditor(BareStage()) {}

StageEditor::StageEditor(const StageMap& map) { Load(map); }

void StageEditor::Load(const StageMap& map) {
    _map = map;
    _undo.clear();
    _redo.clear();
    _inStroke = false;
    Changed();
}

// An open stroke is closed first and keeps its own undo step. BeginStroke must copy the old map
// before the assignment, and the flag is set by hand because EndStroke drops a stroke without it.
void StageEditor::Replace(const StageMap& map) {
    if (map == _map) return;
    EndStroke();
    BeginStroke();
    _map = map;
    _strokeChanged = true;
    EndStroke();
    Changed();
}

// A cell outside the map counts as fixed, so a group reaching over the edge is refused too.
bool StageEditor::Fixed(int row, int col) {
    if (!InsideMap(row, col) || InFrame(row, col) || CastleCells.Contains(row, col) || InCastleWall(row, col))
        return true;
    if (TankCells(PlayerStart).Contains(row, col)) return true;
    return std::any_of(EnemySpawns.begin(), EnemySpawns.end(),
                       [&](const Cell& spawn) { return TankCells(spawn).Contains(row, col); });
}

void StageEditor::BeginStroke() {
    if (_inStroke) return;
    _inStroke = true;
    _strokeChanged = false;
    _strokeStart = _map;
}

void StageEditor::EndStroke() {
    if (!_inStroke) return;
    _inStroke = false;
    if (!_strokeChanged) return;
    _undo.push_back(std::move(_strokeStart));
    // The 101st stroke pushes out the oldest.
    if (_undo.size() > kUndoSteps) _undo.pop_front();
    _redo.clear();
}

bool StageEditor::Paint(int row, int col, Material material, int size) {
    if (!InsideMap(row, col)) return false;
    const bool ownStroke = !_inStroke;
    if (ownStroke) BeginStroke();
    size = std::clamp(size, 1, 4);
    bool changed = false;
    if (IsTwoByTwo(material)) {
        size = std::max(size, 2);
        // Clearing the lowest bit gives the even cell: steel at (7, 9) with size 1 becomes the 2 x
        // 2 group at (6, 8). The paint call stands left of || in both loops, so every group or
        // cell is painted even after one has changed.
        const int top = row & ~1;
        const int left = col & ~1;
        for (int r = top; r < top + size && r < MapSize; r += 2)
            for (int c = left; c < left + size && c < MapSize; c += 2) changed = PaintGroup(r, c, material) || changed;
    } else {
        for (int r = row; r < row + size && r < MapSize; ++r)
            for (int c = col; c < col + size && c < MapSize; ++c) changed = PaintCell(r, c, material) || changed;
    }
    if (changed) {
        _strokeChanged = true;
        Changed();
    }
    if (ownStroke) EndStroke();
    return changed;
}

// All four cells are tested before the first write, so a refused group is not left half painted.
// Trees have their own layer and leave the terrain under them.
bool StageEditor::PaintGroup(int row, int col, Material material) {
    for (int dr = 0; dr < 2; ++dr)
        for (int dc = 0; dc < 2; ++dc)
            if (Fixed(row + dr, col + dc)) return false;
    const GroupValues before = GroupAt(_map, row, col);
    if (material == Material::Trees) {
        _map.SetGroup(StageLayer::Tree, row, col, kTreeBase);
    } else {
        _map.SetGroup(StageLayer::Terrain, row, col, material == Material::Steel ? kSteelBase : kWaterBase);
        _map.ClearGroup(StageLayer::Tree, row, col);
    }
    return GroupAt(_map, row, col) != before;
}

// Any material but brick erases here. A brick on one cell of a steel group leaves that brick and
// three empty cells.
bool StageEditor::PaintCell(int row, int col, Material material) {
    if (Fixed(row, col)) return false;
    const int top = row & ~1;
    const int left = col & ~1;
    const GroupValues before = GroupAt(_map, top, left);
    // A group is whole or gone: the cell's group goes before a brick takes one of its quarters.
    if (InLargeGroup(_map, row, col)) {
        for (int dr = 0; dr < 2; ++dr)
            for (int dc = 0; dc < 2; ++dc)
                if (Fixed(top + dr, left + dc)) return false;
        _map.ClearGroup(StageLayer::Terrain, top, left);
    }
    _map.ClearGroup(StageLayer::Tree, top, left);
    if (material == Material::Brick)
        _map.SetBrick(row, col);
    else
        _map.Set(StageLayer::Terrain, row, col, 0);
    return GroupAt(_map, top, left) != before;
}

Material StageEditor::Pick(int row, int col) const {
    if (!InsideMap(row, col)) return Material::Empty;
    if (_map.HasTree(row, col)) return Material::Trees;
    switch (_map.Terrain(row, col)) {
        case TileKind::Brick: return Material::Brick;
        case TileKind::Steel: return Material::Steel;
        case TileKind::Water: return Material::Water;
        default: return Material::Empty;
    }
}

bool StageEditor::Undo() {
    // Refused during a stroke, whose saved start belongs to the present map.
    if (_inStroke || _undo.empty()) return false;
    _redo.push_back(std::move(_map));
    _map = std::move(_undo.back());
    _undo.pop_back();
    Changed();
    return true;
}

bool StageEditor::Redo() {
    if (_inStroke || _redo.empty()) return false;
    // Needs no trimming: redo steps came out of the undo list, so both together stay within
    // kUndoSteps.
    _undo.push_back(std::move(_map));
    _map = std::move(_redo.back());
    _redo.pop_back();
    Changed();
    return true;
}

// Runs once per brush, after all its cells, so the validator never judges a half-painted brush.
void StageEditor::Changed() {
    _problems = StageValidator::Check(_map);
    ++_revision;
}

}  // namespace stagerules
