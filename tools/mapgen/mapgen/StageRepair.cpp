#include "mapgen/StageRepair.h"

#include <array>
#include <functional>
#include <limits>
#include <vector>

#include "mapgen/TankReachability.h"

namespace mapgen {

namespace {

constexpr std::array<Cell, 4> Directions{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
constexpr int Forbidden = std::numeric_limits<int>::max();

// Cost of putting a tank block at `p`: one per steel or water tile it would have to turn into
// bricks; forbidden on the frame and the castle.
int StandCost(const StageMap& map, Cell p) {
    if (p.Row < FieldFirst || p.Col < FieldFirst || p.Row + 1 > FieldLast || p.Col + 1 > FieldLast) return Forbidden;
    int cost = 0;
    for (int dr = 0; dr < 2; ++dr) {
        for (int dc = 0; dc < 2; ++dc) {
            const int row = p.Row + dr;
            const int col = p.Col + dc;
            if (CastleCells.Contains(row, col)) return Forbidden;
            if (IsImpassable(map.Terrain(row, col))) ++cost;
        }
    }
    return cost;
}

// Cheapest chain of positions from `start` to any position `isGoal` accepts (Dijkstra with
// buckets, first-in first-out inside a bucket). Returns the positions, intermediate steps
// included; empty when no goal can be reached at all.
std::vector<Cell> CheapestRoute(const StageMap& map, Cell start, int step, const std::function<bool(Cell)>& isGoal) {
    std::vector<int> best(CellCount, Forbidden);
    std::vector<int> cameFrom(CellCount, -1);
    std::vector<std::vector<int>> buckets(1);
    auto push = [&](int cost, int index) {
        if (cost >= static_cast<int>(buckets.size())) buckets.resize(cost + 1);
        buckets[cost].push_back(index);
    };
    const int startCost = StandCost(map, start);
    if (startCost == Forbidden) return {};
    best[CellIndex(start.Row, start.Col)] = startCost;
    push(startCost, CellIndex(start.Row, start.Col));
    int goal = -1;
    for (int cost = 0; cost < static_cast<int>(buckets.size()) && goal < 0; ++cost) {
        for (std::size_t i = 0; i < buckets[cost].size() && goal < 0; ++i) {
            const int index = buckets[cost][i];
            if (best[index] != cost) continue;
            const Cell from{index / MapSize, index % MapSize};
            if (isGoal(from)) {
                goal = index;
                break;
            }
            for (const Cell& dir : Directions) {
                Cell to = from;
                int total = cost;
                for (int s = 0; s < step && total != Forbidden; ++s) {
                    to = {to.Row + dir.Row, to.Col + dir.Col};
                    const int add = StandCost(map, to);
                    total = add == Forbidden ? Forbidden : total + add;
                }
                if (total == Forbidden || total >= best[CellIndex(to.Row, to.Col)]) continue;
                best[CellIndex(to.Row, to.Col)] = total;
                cameFrom[CellIndex(to.Row, to.Col)] = index;
                push(total, CellIndex(to.Row, to.Col));
            }
        }
    }
    std::vector<Cell> route;
    for (int index = goal; index >= 0; index = cameFrom[index]) {
        const Cell p{index / MapSize, index % MapSize};
        route.push_back(p);
        const int previous = cameFrom[index];
        if (previous < 0) break;
        // The cells slid over between lattice points belong to the route too.
        const Cell q{previous / MapSize, previous % MapSize};
        for (int s = 1; s < step; ++s)
            route.push_back({q.Row + (p.Row - q.Row) * s / step, q.Col + (p.Col - q.Col) * s / step});
    }
    return route;
}

// Turns every steel or water tile under the route into bricks; returns how many it changed.
int Soften(StageCanvas& canvas, const std::vector<Cell>& route) {
    int changed = 0;
    for (const Cell& p : route) {
        for (int dr = 0; dr < 2; ++dr) {
            for (int dc = 0; dc < 2; ++dc) {
                const int row = (p.Row + dr) / 2;
                const int col = (p.Col + dc) / 2;
                const Ground ground = canvas.TileGround(row, col);
                if (ground != Ground::Steel && ground != Ground::Water && ground != Ground::StillWater) continue;
                canvas.PaintTile(row, col, Ground::Brick);
                changed += 2;  // the tile and its mirror image
            }
        }
    }
    return changed;
}

bool ReachesAnySpawn(const TankReachability& reach) {
    for (const Cell& spawn : EnemySpawns)
        if (reach.Reached(spawn)) return true;
    return false;
}

}  // namespace

bool StageRepair::EnemiesReachWall(const StageMap& map) {
    for (const Cell& spawn : EnemySpawns)
        if (!TankReachability(map, spawn, 2).ReachesCastleWall()) return false;
    return true;
}

int StageRepair::Repair(StageCanvas& canvas) {
    int changed = 0;
    auto touchesWall = [](Cell p) { return TankReachability::TouchesCastleWall(p); };
    for (const Cell& spawn : EnemySpawns) {
        const StageMap map = canvas.Build();
        if (TankReachability(map, spawn, 2).ReachesCastleWall()) continue;
        changed += Soften(canvas, CheapestRoute(map, spawn, 2, touchesWall));
    }
    const StageMap map = canvas.Build();
    const TankReachability player(map, PlayerStart, 1);
    if (!player.ReachesCastleWall()) changed += Soften(canvas, CheapestRoute(map, PlayerStart, 1, touchesWall));
    if (!ReachesAnySpawn(player)) {
        auto atSpawn = [](Cell p) {
            for (const Cell& spawn : EnemySpawns)
                if (p == spawn) return true;
            return false;
        };
        changed += Soften(canvas, CheapestRoute(canvas.Build(), PlayerStart, 1, atSpawn));
    }
    return changed;
}

}  // namespace mapgen
