/*
 * Flood-fills the positions a 2 x 2 tank can drive to, once, in the constructor; the member
 * queries then only read the stored flags. Each move is tested through CanStand, which asks
 * PassableCell about all four cells under the tank.
 */
#include "battle/TankReachability.h"

#include <array>

namespace stagerules {

namespace {

constexpr std::array<Cell, 4> StepDirections{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};

// The + 1 keeps the tank's right and bottom cells on the map, so the last valid row or column is
// MapSize - 2.
bool ValidPosition(Cell p) { return p.Row >= 0 && p.Col >= 0 && p.Row + 1 < MapSize && p.Col + 1 < MapSize; }

}  // namespace

bool TankReachability::PassableCell(const StageMap& map, int row, int col) {
    if (!InsideMap(row, col) || InFrame(row, col) || CastleCells.Contains(row, col)) return false;
    return !IsImpassable(map.Terrain(row, col));
}

bool TankReachability::CanStand(const StageMap& map, Cell p) {
    if (!ValidPosition(p)) return false;
    return PassableCell(map, p.Row, p.Col) && PassableCell(map, p.Row, p.Col + 1) &&
           PassableCell(map, p.Row + 1, p.Col) && PassableCell(map, p.Row + 1, p.Col + 1);
}

bool TankReachability::TouchesCastleWall(Cell p) {
    for (int row = p.Row - 1; row <= p.Row + 2; ++row) {
        for (int col = p.Col - 1; col <= p.Col + 2; ++col) {
            // Diagonal contact does not count: for p = (10, 10), cell (9, 9) is skipped but (9,
            // 10) is tested.
            const bool corner = (row == p.Row - 1 || row == p.Row + 2) && (col == p.Col - 1 || col == p.Col + 2);
            if (!corner && InCastleWall(row, col)) return true;
        }
    }
    return false;
}

TankReachability::TankReachability(const StageMap& map, Cell start, int step) : _reached(CellCount, 0) {
    // A blocked start leaves every flag and the count at 0.
    if (!CanStand(map, start)) return;
    std::vector<Cell> frontier{start};
    _reached[CellIndex(start.Row, start.Col)] = 1;
    _count = 1;
    // Breadth-first in a fixed direction order, so repeated runs visit identically.
    for (std::size_t next = 0; next < frontier.size(); ++next) {
        // Copied because push_back below may reallocate the vector.
        const Cell from = frontier[next];
        for (const Cell& dir : StepDirections) {
            Cell to = from;
            bool clear = true;
            // With step 2, going right from (4, 4) tests (4, 5) and (4, 6), but only (4, 6) is
            // marked.
            for (int s = 0; s < step && clear; ++s) {
                to = {to.Row + dir.Row, to.Col + dir.Col};
                clear = CanStand(map, to);
            }
            if (!clear || _reached[CellIndex(to.Row, to.Col)]) continue;
            // Marking on queueing keeps a position from entering the frontier twice.
            _reached[CellIndex(to.Row, to.Col)] = 1;
            ++_count;
            frontier.push_back(to);
        }
    }
}

// The range test must come first, as it guards the index.
bool TankReachability::Reached(Cell p) const { return ValidPosition(p) && _reached[CellIndex(p.Row, p.Col)] != 0; }

bool TankReachability::ReachesCastleWall() const {
    for (int row = 0; row + 1 < MapSize; ++row)
        for (int col = 0; col + 1 < MapSize; ++col)
            if (_reached[CellIndex(row, col)] && TouchesCastleWall({row, col})) return true;
    return false;
}

}  // namespace stagerules
