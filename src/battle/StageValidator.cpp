/*
 * Judges a stage by running six independent checks that append to one fault list, which is empty
 * for a sound stage. No check stops the others, so one bad tile can appear under several faults.
 * Most rules walk a rectangle with ScanRect and gather offending cells in a CellTally, which turns
 * them into a single fault placed at the first cell. Route checks differ: they search for drivable
 * paths with TankReachability.
 */
#include "battle/StageValidator.h"

#include <array>
#include <functional>
#include <string>

#include "battle/TankReachability.h"

namespace stagerules {

namespace {

std::string CellText(int row, int col) {
    std::string text(1, '(');
    text += std::to_string(row);
    text += ',';
    text += std::to_string(col);
    text += ')';
    return text;
}

// Counts the cells of a region that break one rule and reports them as a single fault.
class CellTally {
public:
    void Add(int row, int col) {
        // Keeps the first cell added; with ScanRect's order that is the leftmost cell of the
        // topmost offending row.
        if (_count++ == 0) _first = {row, col};
    }
    // Adds nothing when no cell was counted, so callers can report without testing. The fault
    // carries the first cell's position, which is the one a drawing can mark.
    void Report(StageFaults& faults, FaultKind kind, const std::string& what) const {
        if (_count == 0) return;
        const std::string cells = _count == 1 ? "1 cell" : std::to_string(_count) + " cells";
        faults.push_back(
            {kind, what + ": " + cells + ", first at " + CellText(_first.Row, _first.Col), _first.Row, _first.Col});
    }

private:
    int _count = 0;
    Cell _first;
};

// Both ends are inclusive, so a default CellRect, whose bottom and right are -1, visits nothing.
void ScanRect(const CellRect& rect, const std::function<void(int, int)>& visit) {
    for (int row = rect.Top; row <= rect.Bottom; ++row)
        for (int col = rect.Left; col <= rect.Right; ++col) visit(row, col);
}

// The same number can be valid in one layer and unknown in another, so the kind must be asked of
// the layer's own function.
TileKind KindIn(StageLayer layer, int value) {
    switch (layer) {
        case StageLayer::Terrain: return TerrainKind(value);
        case StageLayer::Tree: return TreeKind(value);
        case StageLayer::RockProtect: return RingKind(value);
    }
    return TileKind::Unknown;
}

// The group base for a value standing on quarter (rowInGroup, colInGroup), or 0 when the value
// cannot be that quarter of any group of its layer.
int GroupBaseOf(StageLayer layer, int value, int rowInGroup, int colInGroup) {
    // Removes the quarter's offset. With the steel group 11 12 / 25 26, a 26 on the lower right
    // quarter loses 15 and gives base 11.
    const int base = value - GroupValue(0, rowInGroup, colInGroup);
    // Three slots suit "Terrain", which has three kinds of group; the other layers repeat their
    // single base to fill them.
    std::array<int, 3> bases{};
    switch (layer) {
        case StageLayer::Terrain: bases = {kSteelBase, kWaterBase, kStillWaterBase}; break;
        case StageLayer::Tree: bases = {kTreeBase, kTreeBase, kTreeBase}; break;
        case StageLayer::RockProtect: bases = {kSteelBase, kSteelBase, kSteelBase}; break;
    }
    for (int candidate : bases)
        if (candidate == base) return base;
    return 0;
}

// Matches top-left cells only, so callers must first round a cell down to its group's corner.
bool IsRingAnchor(int row, int col) {
    for (const Cell& anchor : RingAnchors)
        if (anchor.Row == row && anchor.Col == col) return true;
    return false;
}

}  // namespace

// The order of the calls is the order of the faults, and callers that show only the first fault
// depend on it.
StageFaults StageValidator::Check(const StageMap& map) {
    StageFaults faults;
    CheckValues(map, faults);
    CheckGroups(map, faults);
    CheckFrameAndCastle(map, faults);
    CheckRing(map, faults);
    CheckAreas(map, faults);
    CheckRoutes(map, faults);
    return faults;
}

// Gives at most one fault per layer, however many cells are wrong.
void StageValidator::CheckValues(const StageMap& map, StageFaults& faults) {
    for (StageLayer layer : AllLayers) {
        CellTally unknown;
        ScanRect({0, 0, MapSize - 1, MapSize - 1}, [&](int row, int col) {
            if (KindIn(layer, map.At(layer, row, col)) == TileKind::Unknown) unknown.Add(row, col);
        });
        unknown.Report(faults, FaultKind::UnknownValue,
                       std::string(LayerName(layer)) + ": tile values this layer does not use");
    }
}

void StageValidator::CheckGroups(const StageMap& map, StageFaults& faults) {
    for (StageLayer layer : AllLayers) {
        CellTally broken;
        CellTally misplacedBricks;
        ScanRect({0, 0, MapSize - 1, MapSize - 1}, [&](int row, int col) {
            const int value = map.At(layer, row, col);
            const TileKind kind = KindIn(layer, value);
            // Unknown values are left to CheckValues, so they are not counted a second time here.
            if (kind == TileKind::Empty || kind == TileKind::Unknown) return;
            // A brick is checked alone against the value its own cell demands, so partly filled
            // brick groups are allowed, unlike steel, water and trees.
            if (kind == TileKind::Brick) {
                if (value != BrickValueAt(row, col)) misplacedBricks.Add(row, col);
                return;
            }
            // The low bit tells the quarter, since groups start on even rows and columns: cell (7,
            // 4) is the lower left quarter of the group at (6, 4).
            const int rowInGroup = row & 1;
            const int colInGroup = col & 1;
            const int base = GroupBaseOf(layer, value, rowInGroup, colInGroup);
            if (base == 0) {
                broken.Add(row, col);
                return;
            }
            const int anchorRow = row - rowInGroup;
            const int anchorCol = col - colInGroup;
            // Each remaining cell of a damaged group is counted, so a steel group with one cell
            // cleared reports 3 cells. The bounds test comes first because At asserts its
            // coordinates.
            for (int dr = 0; dr < 2; ++dr)
                for (int dc = 0; dc < 2; ++dc)
                    if (!InsideMap(anchorRow + dr, anchorCol + dc) ||
                        map.At(layer, anchorRow + dr, anchorCol + dc) != GroupValue(base, dr, dc)) {
                        broken.Add(row, col);
                        return;
                    }
        });
        const std::string name = LayerName(layer);
        broken.Report(faults, FaultKind::BrokenGroup, name + ": 2x2 groups not whole or not on an even row and column");
        misplacedBricks.Report(faults, FaultKind::BrokenGroup,
                               name + ": brick quarters that do not match their cell (9 10 / 23 24)");
    }
}

void StageValidator::CheckFrameAndCastle(const StageMap& map, StageFaults& faults) {
    for (StageLayer layer : AllLayers) {
        CellTally frame;
        ScanRect({0, 0, MapSize - 1, MapSize - 1}, [&](int row, int col) {
            // Tests for anything but 0, not for a kind, so unknown values on the frame are counted
            // here as well.
            if (InFrame(row, col) && map.At(layer, row, col) != 0) frame.Add(row, col);
        });
        frame.Report(faults, FaultKind::FrameNotEmpty,
                     std::string(LayerName(layer)) + ": tiles on the frame (rows and columns 0-1, 54-55)");
    }
    CellTally castle;
    ScanRect(CastleCells, [&](int row, int col) {
        // "RockProtect" is not tested here, because CheckRing already reports its tiles on the
        // castle as lying outside the ring groups.
        if (map.At(StageLayer::Terrain, row, col) != 0 || map.HasTree(row, col)) castle.Add(row, col);
    });
    castle.Report(faults, FaultKind::CastleNotEmpty, "terrain or trees on the castle (rows 50-53, cols 26-29)");

    CellTally missingBricks;
    CellTally treesOnWall;
    ScanRect(CastleWithWall, [&](int row, int col) {
        if (!InCastleWall(row, col)) return;
        // Any brick quarter satisfies this test; whether it is the right one for the cell is
        // decided in CheckGroups.
        if (map.Terrain(row, col) != TileKind::Brick) missingBricks.Add(row, col);
        if (map.HasTree(row, col)) treesOnWall.Add(row, col);
    });
    missingBricks.Report(faults, FaultKind::CastleWall, "castle wall cells without their brick");
    treesOnWall.Report(faults, FaultKind::CastleWall, "trees over the castle wall");
}

// Works in two passes: each ring group must be whole steel, then nothing may stand elsewhere in
// the layer. Bad groups get one fault each, while stray tiles share one.
void StageValidator::CheckRing(const StageMap& map, StageFaults& faults) {
    auto wholeSteel = [&](const Cell& anchor) {
        for (int dr = 0; dr < 2; ++dr)
            for (int dc = 0; dc < 2; ++dc)
                if (map.At(StageLayer::RockProtect, anchor.Row + dr, anchor.Col + dc) != GroupValue(kSteelBase, dr, dc))
                    return false;
        return true;
    };
    for (const Cell& anchor : RingAnchors) {
        if (!wholeSteel(anchor))
            faults.push_back(
                {FaultKind::RingMismatch,
                 "RockProtect: ring group at " + CellText(anchor.Row, anchor.Col) + " is not the steel 11 12 / 25 26",
                 anchor.Row, anchor.Col});
    }
    CellTally extra;
    ScanRect({0, 0, MapSize - 1, MapSize - 1}, [&](int row, int col) {
        // Clearing the low bit rounds down to the group's corner, so (49, 31) becomes the anchor
        // (48, 30). This works only while all ring anchors are even. A wrong value inside a ring
        // group is not counted here, as the first pass reports it.
        if (map.At(StageLayer::RockProtect, row, col) != 0 && !IsRingAnchor(row & ~1, col & ~1)) extra.Add(row, col);
    });
    extra.Report(faults, FaultKind::RingMismatch, "RockProtect: tiles outside the eight ring groups");
}

// Each area is 4 x 4 cells: the 2 x 2 tank block plus a margin of one on every side.
void StageValidator::CheckAreas(const StageMap& map, StageFaults& faults) {
    auto checkArea = [&](const CellRect& area, const std::string& name) {
        CellTally occupied;
        ScanRect(area, [&](int row, int col) {
            if (IsBlocking(map.Terrain(row, col)) || map.HasTree(row, col)) occupied.Add(row, col);
        });
        occupied.Report(faults, FaultKind::SpawnBlocked, name + " holds bricks, steel, water or trees");
    };
    checkArea(PlayerArea(), "player start area");
    for (int spawn = 0; spawn < static_cast<int>(EnemySpawns.size()); ++spawn)
        checkArea(EnemyArea(spawn), "enemy spawn area " + std::to_string(spawn + 1));
}

// Searches once from each start. These searches run even when CheckAreas found the start occupied,
// so one obstacle can produce both kinds of fault.
void StageValidator::CheckRoutes(const StageMap& map, StageFaults& faults) {
    for (int spawn = 0; spawn < static_cast<int>(EnemySpawns.size()); ++spawn) {
        const Cell start = EnemySpawns[spawn];
        if (!TankReachability(map, start, 1).ReachesCastleWall())
            faults.push_back({FaultKind::NoPath,
                              "enemy spawn " + std::to_string(spawn + 1) + " at " + CellText(start.Row, start.Col) +
                                  " has no drivable path to the castle wall",
                              start.Row, start.Col});
    }
    // Kept in a variable because two questions are put to the same search: the castle wall and the
    // enemy spawns.
    const TankReachability player(map, PlayerStart, 1);
    if (!player.ReachesCastleWall())
        faults.push_back({FaultKind::NoPath, "player start has no drivable path to the castle wall", PlayerStart.Row,
                          PlayerStart.Col});
    bool reachesEnemySide = false;
    // Reaching one spawn is enough. This is separate from the wall test, so a player cut off from
    // both gets two faults at the same cell.
    for (const Cell& spawn : EnemySpawns) reachesEnemySide = reachesEnemySide || player.Reached(spawn);
    if (!reachesEnemySide)
        faults.push_back({FaultKind::NoPath, "player start is shut in: no drivable path to any enemy spawn",
                          PlayerStart.Row, PlayerStart.Col});
}

}  // namespace stagerules
