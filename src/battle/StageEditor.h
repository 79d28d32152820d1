// StageEditor: the painting rules of the game's stage editor, on a StageMap, free of the engine.
//
// Guarantees:
// - Every paint leaves the map in the shapes the battle builds: bricks cell by cell, steel, water
//   and trees as whole 2 x 2 groups on even rows and columns (a brush of those snaps its corner to
//   the even cell at or above-left of the cell painted, and is never smaller than 2 x 2). A brick
//   painted into a steel or water group clears the group first; erasing any cell of a group
//   erases the whole group; bricks, steel and water take the trees off the groups they paint.
// - The fixed cells (the frame, the castle, its brick wall, the player's start and the three
//   spawn points) never change; a group touching one is left alone. The castle ring is in its own
//   layer, which nothing paints.
// - Undo and redo work on whole strokes (a press, the drag and the lift; a single paint outside a
//   stroke is a stroke of its own). A stroke that changed nothing leaves no step to undo; a new
//   stroke drops what could be redone. At most kUndoSteps strokes are kept.
// - Problems() is the validator's verdict on the map as it stands, recomputed after each change.
// Assumes: cells passed in are inside the map; others are ignored.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "battle/StageFault.h"
#include "battle/StageMap.h"

namespace stagerules {

// The palette, in the order the editor shows it.
enum class Material { Brick, Steel, Water, Trees, Empty };
inline constexpr std::size_t kMaterialCount = 5;
const char* MaterialName(Material material);

class StageEditor {
public:
    static constexpr std::size_t kUndoSteps = 100;
    // The brush sizes, in cells.
    static constexpr int kBrushSizes[] = {1, 2, 4};

    StageEditor();
    explicit StageEditor(const StageMap& map);

    const StageMap& Map() const { return _map; }
    // Starts again from `map`, with no undo history.
    void Load(const StageMap& map);
    // Puts `map` in place of the whole stage as one stroke (a pasted code): undo brings back the
    // stage before it.
    void Replace(const StageMap& map);

    // Paints the brush of `size` cells with `material` at (row, col). Outside a stroke it is a
    // stroke of its own. True when a cell changed.
    bool Paint(int row, int col, Material material, int size);
    void BeginStroke();
    void EndStroke();
    bool InStroke() const { return _inStroke; }

    // The material on a cell: trees over anything else, else the terrain's.
    Material Pick(int row, int col) const;
    static bool Fixed(int row, int col);

    bool CanUndo() const { return !_undo.empty(); }
    bool CanRedo() const { return !_redo.empty(); }
    bool Undo();
    bool Redo();

    const StageFaults& Problems() const { return _problems; }
    bool HasProblems() const { return !_problems.empty(); }
    // Counts the changes of the map, so that a view redraws only after one.
    unsigned Revision() const { return _revision; }

private:
    bool PaintCell(int row, int col, Material material);
    bool PaintGroup(int row, int col, Material material);
    void Changed();

    StageMap _map;
    StageMap _strokeStart;
    bool _inStroke = false;
    bool _strokeChanged = false;
    std::deque<StageMap> _undo;
    std::vector<StageMap> _redo;
    StageFaults _problems;
    unsigned _revision = 0;
};

}  // namespace stagerules
