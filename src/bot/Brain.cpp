#include "bot/Brain.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bot {
namespace {

// Seconds of path an enemy's threat to the castle is worth: per cell it is nearer than 24, and
// for standing in the castle's own rows or columns.
constexpr float kNearWeight = 0.2f;
constexpr float kLaneWeight = 5.0f;
// Seconds of path a cell between a shooting spot and the castle costs: the bot fights near home.
constexpr float kHomeWeight = 0.1f;

// Seconds a shell of the player's takes for a cell (they fly at about four times a tank's pace).
constexpr float kShellCellTime = 0.03f;
// Seconds late the bot may reach a spot that covers an enemy's firing spot and still be in time:
// an enemy fires at the end of a step, a second or two apart.
constexpr float kFlankSlack = 1.0f;

// Half the side of the player's tank as shells see it (its collider is wider than its cells).
constexpr float kPlayerHalf = 1.5f;
// A shell closer to impact than this (seconds) is dealt with before anything else.
constexpr float kDangerTime = 1.1f;

struct ShellThreat {
    float time = 1e9f;
    float lateral = 0;  // shell line minus the tank's centre, across its travel
    Dir towardShell = Dir::Up;
    bool horizontal = false;
};

// The shell's way to the tank crosses a brick or steel: it bursts there.
bool ShellStopped(const BattleView& view, const ShellSeen& s, float pu, float pv, bool horizontal) {
    if (horizontal) {
        int r0 = static_cast<int>(std::floor(s.v - kShellHalf)), r1 = static_cast<int>(std::floor(s.v + kShellHalf));
        int step = s.du > 0 ? 1 : -1;
        int stop = static_cast<int>(std::floor(pu - step * kPlayerHalf));
        for (int c = static_cast<int>(std::floor(s.u)); step > 0 ? c <= stop : c >= stop; c += step)
            for (int r = r0; r <= r1; ++r)
                if (view.At(r, c) == Tile::Brick || view.At(r, c) == Tile::Steel) return true;
    } else {
        int c0 = static_cast<int>(std::floor(s.u - kShellHalf)), c1 = static_cast<int>(std::floor(s.u + kShellHalf));
        int step = s.dv > 0 ? 1 : -1;
        int stop = static_cast<int>(std::floor(pv - step * kPlayerHalf));
        for (int r = static_cast<int>(std::floor(s.v)); step > 0 ? r <= stop : r >= stop; r += step)
            for (int c = c0; c <= c1; ++c)
                if (view.At(r, c) == Tile::Brick || view.At(r, c) == Tile::Steel) return true;
    }
    return false;
}

std::optional<ShellThreat> WorstShell(const BattleView& view, float pu, float pv) {
    std::optional<ShellThreat> worst;
    for (const ShellSeen& s : view.enemyShells) {
        bool horizontal = std::fabs(s.du) > std::fabs(s.dv);
        float speed = horizontal ? std::fabs(s.du) : std::fabs(s.dv);
        if (speed < 1e-3f) continue;
        float lateral = horizontal ? s.v - pv : s.u - pu;
        float along = horizontal ? (pu - s.u) * (s.du > 0 ? 1.0f : -1.0f) : (pv - s.v) * (s.dv > 0 ? 1.0f : -1.0f);
        if (std::fabs(lateral) >= kPlayerHalf + kShellHalf || along < -kPlayerHalf) continue;
        float time = std::max(0.0f, along - kPlayerHalf - 0.5f) / speed;
        if (time > kDangerTime || ShellStopped(view, s, pu, pv, horizontal)) continue;
        if (worst && worst->time <= time) continue;
        ShellThreat t;
        t.time = time;
        t.lateral = lateral;
        t.horizontal = horizontal;
        t.towardShell = horizontal ? (s.du > 0 ? Dir::Left : Dir::Right) : (s.dv > 0 ? Dir::Up : Dir::Down);
        worst = t;
    }
    return worst;
}

// A turn where the way is free is a step: true when that step drives into a pocket.
bool TurnIntoPocket(const Planner& plan, Anchor me, Dir d) {
    Anchor ahead{me.r + Dv(d), me.c + Du(d)};
    return plan.Probe(me, d).Free() && plan.Pocket(ahead) && plan.Standable(me) && plan.Standable(ahead);
}

}  // namespace

std::vector<LaneThreat> LaneThreats(const BattleView& view, const Planner& plan) {
    std::vector<LaneThreat> threats;
    if (view.castle.Empty()) return threats;
    const int farthest = static_cast<int>(kFlankHorizon / kEnemyCellTime);
    for (size_t i = 0; i < view.enemies.size(); ++i) {
        const TankSeen& e = view.enemies[i];
        LaneThreat t;
        t.enemy = i;
        t.time = 1e9f;
        Anchor at = BattleView::AnchorOf(e.u, e.v);
        // Enemies drive straight on until something stops them: follow it that far.
        for (int j = 0; j <= farthest; ++j) {
            float arrive = static_cast<float>(j) * kEnemyCellTime;
            if (arrive >= t.time) break;
            t.path.push_back(at);
            for (Dir d : kDirs)
                if (auto bricks = plan.CastleLine(at, d)) {
                    float time = arrive + static_cast<float>(*bricks) * kEnemyBrickTime;
                    if (time < t.time) t.time = time, t.firing = static_cast<size_t>(j);
                }
            if (!plan.EnemyCanStep(at, e.facing)) break;
            at = {at.r + Dv(e.facing), at.c + Du(e.facing)};
        }
        if (t.time > kFlankHorizon) continue;
        t.path.resize(t.firing + 1);
        t.stops = !plan.EnemyCanStep(t.path.back(), e.facing);
        threats.push_back(std::move(t));
    }
    std::stable_sort(threats.begin(), threats.end(),
                     [](const LaneThreat& a, const LaneThreat& b) { return a.time < b.time; });
    return threats;
}

std::optional<Brain::Spot> Brain::FlankSpot(const BattleView& view, const Planner& plan,
                                            const std::vector<LaneThreat>& threats) {
    // Per threat, the spot that lets the bot hit the enemy soonest on its way; then the threat:
    // the most urgent one the bot can still beat to its firing spot, or else the one it is
    // least late for.
    std::optional<Spot> chosen;
    float chosenLate = 1e9f;
    for (const LaneThreat& t : threats) {
        std::optional<Spot> best;
        float bestScore = 1e9f, bestHit = 0;
        for (size_t j = 0; j < t.path.size(); ++j) {
            bool firing = j + 1 == t.path.size();
            // Every other cell of the way is close enough to find the spots that cover it.
            if (j % 2 == 1 && !firing) continue;
            float when = static_cast<float>(j) * kEnemyCellTime;
            float u = static_cast<float>(t.path[j].c + 1), v = static_cast<float>(t.path[j].r + 1);
            for (Dir d : kDirs) {
                // An enemy that drives on past its firing spot stays in the line of a shot along
                // its way only: a spot across its way sees it there only while it passes.
                bool stays = firing && (t.stops || Vertical(d) == Vertical(view.enemies[t.enemy].facing));
                Dir back = Opposite(d);
                for (int lateral = -1; lateral <= 1; ++lateral)
                    for (int k = 2; k <= 20; ++k) {
                        Anchor a{t.path[j].r + Dv(back) * k + (Vertical(d) ? 0 : lateral),
                                 t.path[j].c + Du(back) * k + (Vertical(d) ? lateral : 0)};
                        if (!plan.ValidAnchor(a)) break;
                        float along = 0;
                        auto bricks = plan.ShotAt(a, d, u, v, kTankHalf, &along);
                        if (!bricks || *bricks > kMaxBricksToShoot) break;
                        float cost = plan.Cost(a);
                        if (cost < 0) continue;
                        // A spot the enemy has driven past by the time the bot is there is no
                        // use; one that sees it at its firing spot as long as it stays is, however late.
                        if (!stays && cost > when + 0.3f) continue;
                        float hit = std::max(cost, when) + 0.5f * static_cast<float>(*bricks) + along * kShellCellTime;
                        float score = hit + 0.02f * along;
                        if (score >= bestScore) continue;
                        // A shell that misses from here flies on into the castle or its wall.
                        if (plan.Trace(a, d).stop != ShotTrace::Stop::Edge) score += 2;
                        if (score < bestScore) bestScore = score, bestHit = hit, best = Spot{a, d};
                    }
            }
        }
        if (!best) continue;
        // Threats come soonest first: the first one the bot can beat is the one.
        float late = bestHit - t.time;
        if (late <= kFlankSlack) return best;
        if (late < chosenLate) chosenLate = late, chosen = best;
    }
    return chosen;
}

void Brain::Avoid(Anchor at, Dir d, double until) {
    for (auto& a : _avoid)
        if (a.step.at == at && a.step.d == d) {
            a.until = std::max(a.until, until);
            return;
        }
    _avoid.push_back({{at, d}, until});
}

Command Brain::Fire(double now) {
    _lastFire = now;
    return {std::nullopt, true};
}

float Brain::Threat(const BattleView& view, const TankSeen& enemy) const {
    if (view.castle.Empty()) return 0;
    float cu = (view.castle.c0 + view.castle.c1 + 1) * 0.5f, cv = (view.castle.r0 + view.castle.r1 + 1) * 0.5f;
    float distance = std::fabs(enemy.u - cu) + std::fabs(enemy.v - cv);
    float threat = distance < 24 ? (24 - distance) * kNearWeight : 0;
    // In the castle's columns above it, or its rows beside it: one clear shot ends the battle.
    bool aboveOrBelow = enemy.u > view.castle.c0 - 1 && enemy.u < view.castle.c1 + 2;
    bool beside = enemy.v > view.castle.r0 - 1 && enemy.v < view.castle.r1 + 2;
    if (aboveOrBelow || beside) threat += kLaneWeight;
    return threat;
}

std::optional<Command> Brain::Dodge(const BattleView& view, const Planner& plan, Anchor me, double now) {
    if (view.shielded) return std::nullopt;
    auto shell = WorstShell(view, view.player.u, view.player.v);
    if (!shell) return std::nullopt;
    Dir facing = view.player.facing;
    // Head on and close to the tank's line: a shell of ours meeting it takes both away.
    if (std::fabs(shell->lateral) < 2 * kShellHalf - 0.05f && view.playerShells == 0) {
        _reason = "counter";
        if (facing == shell->towardShell) return CanFire(view, now) ? Fire(now) : Command{};
        return Command{shell->towardShell, false};
    }
    // Step aside: across the shell's travel, the shorter way out of its path that is free.
    const Dir across[2] = {shell->horizontal ? Dir::Up : Dir::Left, shell->horizontal ? Dir::Down : Dir::Right};
    std::optional<Dir> best;
    int bestSteps = 1 << 20;
    for (Dir d : across) {
        // Moving the tank by -1 along the cross axis raises the lateral offset by 1.
        float sign = (d == Dir::Up || d == Dir::Left) ? 1.0f : -1.0f;
        float need = kPlayerHalf + kShellHalf - sign * shell->lateral;
        int steps = static_cast<int>(std::ceil(std::max(0.0f, need)));
        if (!plan.Probe(me, d).Free()) continue;
        if (static_cast<float>(steps) * kStepTime > shell->time + 0.05f) continue;
        if (steps < bestSteps) bestSteps = steps, best = d;
    }
    if (best) {
        _reason = "dodge";
        return Command{*best, false};
    }
    if (std::fabs(shell->lateral) < 2 * kShellHalf + 0.2f && view.playerShells == 0) {
        _reason = "counter";
        if (facing == shell->towardShell) return CanFire(view, now) ? Fire(now) : Command{};
        return Command{shell->towardShell, false};
    }
    return std::nullopt;
}

std::optional<Command> Brain::ShootInLine(const BattleView& view, const Planner& plan, Anchor me, double now,
                                          const std::vector<LaneThreat>& threats) {
    Dir facing = view.player.facing;
    std::optional<Dir> best;
    float bestScore = 1e9f, bestAlong = 0;
    bool bestFacesUs = false;
    for (Dir d : kDirs) {
        if (d != facing && TurnIntoPocket(plan, me, d)) continue;
        for (size_t i = 0; i < view.enemies.size(); ++i) {
            const TankSeen& e = view.enemies[i];
            bool threat =
                std::any_of(threats.begin(), threats.end(), [i](const LaneThreat& t) { return t.enemy == i; });
            float along = 0;
            auto bricks = plan.ShotAt(me, d, e.u, e.v, kTankHalf, &along);
            if (!bricks || *bricks > kMaxBricksToShoot) continue;
            // An enemy looking down our line shoots back: deal with it first.
            bool facesUs = e.facing == Opposite(d) && *bricks == 0;
            // While an enemy is bound for the castle, the bot turns aside only for it or for an
            // enemy about to shoot the bot; one already in front is worth its shot.
            if (!threats.empty() && !threat && !facesUs && d != facing) continue;
            float score = along + 8.0f * static_cast<float>(*bricks) - (d == facing ? 4.0f : 0.0f) -
                          (facesUs ? 10.0f : 0.0f) - (threat ? 12.0f : 0.0f);
            if (score < bestScore) bestScore = score, best = d, bestAlong = along, bestFacesUs = facesUs;
        }
    }
    if (!best) return std::nullopt;
    _reason = "shoot";
    if (*best == facing) {
        if (CanFire(view, now)) return Fire(now);
        // Our shell is still out and the enemy can shoot first: leave its line.
        if (bestFacesUs && bestAlong < 16 && !view.shielded) {
            for (Dir side : {Vertical(*best) ? Dir::Left : Dir::Up, Vertical(*best) ? Dir::Right : Dir::Down})
                if (plan.Probe(me, side).Free()) {
                    _reason = "sidestep";
                    return Command{side, false};
                }
        }
        return Command{};
    }
    return Command{*best, false};
}

Command Brain::Drive(const BattleView& view, Planner& plan, Anchor me, double now,
                     const std::vector<LaneThreat>& threats) {
    std::vector<Planner::AvoidStep> avoid;
    for (auto& a : _avoid) avoid.push_back(a.step);
    plan.Search(me, avoid);
    std::optional<Spot> flank;
    if (!threats.empty()) flank = FlankSpot(view, plan, threats);
    // A lane to cover comes before any detour begun for another reason.
    if (flank && !_flanking) _dig.reset();
    _flanking = flank.has_value();
    // A detour to shoot a brick beside the way goes on until the brick is gone.
    if (_dig && _dig->until > now && view.At(_dig->r, _dig->c) == Tile::Brick)
        return DigBeside(view, plan, me, _dig->d, _dig->r, _dig->c, now);
    _dig.reset();

    std::optional<Anchor> goal;
    std::optional<Dir> goalFacing;
    float bestScore = 1e9f;
    std::string why = "guard";
    auto consider = [&](Anchor a, float score, std::optional<Dir> face, const char* reason) {
        if (score < bestScore) bestScore = score, goal = a, goalFacing = face, why = reason;
    };
    if (flank) consider(flank->at, 0, flank->facing, "flank");
    for (const TankSeen& e : flank ? std::vector<TankSeen>{} : view.enemies) {
        float threat = Threat(view, e);
        Anchor at = BattleView::AnchorOf(e.u, e.v);
        for (Dir d : kDirs) {
            // Stand behind the enemy as seen along d: fire d to hit it.
            Dir back = Opposite(d);
            for (int lateral = -1; lateral <= 1; ++lateral) {
                for (int k = 2; k <= 24; ++k) {
                    Anchor a{at.r + Dv(back) * k + (Vertical(d) ? 0 : lateral),
                             at.c + Du(back) * k + (Vertical(d) ? lateral : 0)};
                    if (!plan.ValidAnchor(a)) break;
                    float along = 0;
                    auto bricks = plan.ShotAt(a, d, e.u, e.v, kTankHalf, &along);
                    if (!bricks) break;
                    if (*bricks > kMaxBricksToShoot) break;
                    float cost = plan.Cost(a);
                    if (cost < 0) continue;
                    float home = 0;
                    if (!view.castle.Empty())
                        home = std::fabs(static_cast<float>(a.c + 1) - (view.castle.c0 + view.castle.c1 + 1) * 0.5f) +
                               std::fabs(static_cast<float>(a.r + 1) - (view.castle.r0 + view.castle.r1 + 1) * 0.5f);
                    consider(a, cost + 0.03f * along + 0.4f * static_cast<float>(*bricks) - threat + kHomeWeight * home,
                             d, "hunt");
                }
            }
        }
    }
    for (const TankSeen& g : flank ? std::vector<TankSeen>{} : view.gifts) {
        Anchor at = BattleView::AnchorOf(g.u, g.v);
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                Anchor a{at.r + dr, at.c + dc};
                float cost = plan.Cost(a);
                if (cost >= 0 && cost < 8) consider(a, cost - 2.5f, std::nullopt, "gift");
            }
    }
    if (!goal && !view.castle.Empty()) {
        int gr = view.castle.r0 - 7, gc = (view.castle.c0 + view.castle.c1) / 2;
        float bestGuard = 1e9f;
        for (int r = 0; r < view.rows - 1; ++r)
            for (int c = 0; c < view.cols - 1; ++c) {
                float cost = plan.Cost({r, c});
                if (cost < 0) continue;
                float score = static_cast<float>(std::abs(r - gr) + std::abs(c - gc)) + cost;
                if (score < bestGuard) bestGuard = score, goal = Anchor{r, c}, goalFacing = Dir::Up;
            }
        why = "guard";
    }
    _goal = goal;
    _reason = why;
    if (!goal) return {};
    if (*goal == me) {
        if (goalFacing && *goalFacing != view.player.facing && !TurnIntoPocket(plan, me, *goalFacing))
            return {*goalFacing, false};
        return {};
    }
    auto step = plan.FirstStep(*goal);
    if (!step) return {};

    StepProbe probe = plan.Probe(me, *step);
    if (probe.frontBricks > 0) {
        _reason = "dig";
        if (view.player.facing == *step) return CanFire(view, now) ? Fire(now) : Command{};
        return {*step, false};
    }
    if (probe.sideBricks > 0) return DigBeside(view, plan, me, *step, probe.sideR, probe.sideC, now);
    return {*step, false};
}

Command Brain::DigBeside(const BattleView& view, Planner& plan, Anchor me, Dir d, int r, int c, double now) {
    // The same brick stays the target until it is gone, so the detour is not abandoned halfway.
    if (_dig && _dig->until > now && view.At(_dig->r, _dig->c) == Tile::Brick) {
        d = _dig->d, r = _dig->r, c = _dig->c;
    } else {
        _dig = DigTarget{r, c, d, now + 5};
    }
    _reason = "dig-beside";
    // The spot must be reached without shooting another brick beside the way first (often the
    // same brick: a tank may drive into a pocket it cannot back out of).
    std::vector<Planner::AvoidStep> avoid;
    for (auto& a : _avoid) avoid.push_back(a.step);
    plan.Search(me, avoid, true);
    // Spots behind the brick, as seen along d, whose shell meets it first.
    std::optional<Anchor> best;
    float bestCost = 1e9f;
    for (int lateral = -1; lateral <= 0; ++lateral)
        for (int k = 1; k <= 8; ++k) {
            Anchor a = Vertical(d) ? Anchor{d == Dir::Up ? r + k : r - 1 - k, c + lateral}
                                   : Anchor{r + lateral, d == Dir::Left ? c + k : c - 1 - k};
            if (!plan.ValidAnchor(a) || !plan.FirstBrickIs(a, d, r, c)) continue;
            float cost = plan.Cost(a);
            if (cost >= 0 && cost < bestCost) bestCost = cost, best = a;
        }
    if (!best) {
        // No spot sees that brick first: this way is shut for now.
        Avoid(me, d, now + 3);
        _dig.reset();
        return {};
    }
    if (*best == me) {
        if (view.player.facing == d) return CanFire(view, now) ? Fire(now) : Command{};
        return {d, false};
    }
    auto step = plan.FirstStep(*best);
    if (!step) return {};
    StepProbe probe = plan.Probe(me, *step);
    if (probe.frontBricks > 0 && !probe.hard) {
        if (view.player.facing == *step) return CanFire(view, now) ? Fire(now) : Command{};
        return {*step, false};
    }
    return {*step, false};
}

Command Brain::Think(const BattleView& view, double now) {
    _goal.reset();
    if (!view.playerAlive) {
        _reason = "wait";
        _lastMove.reset();
        return {};
    }
    std::erase_if(_avoid, [now](const Avoided& a) { return a.until <= now; });
    Anchor me = view.PlayerAnchor();
    // A step asked for that has not happened: something the bot cannot see blocks it.
    if (_lastMove && me == _lastAnchor) {
        if (now - _movedAt > 0.6) {
            Avoid(me, *_lastMove, now + 2.5);
            _movedAt = now;
        }
    } else {
        _movedAt = now;
    }
    _lastAnchor = me;

    Planner& plan = PlannerFor(view);
    std::optional<Command> command = Dodge(view, plan, me, now);
    if (!command) {
        auto threats = LaneThreats(view, plan);
        command = ShootInLine(view, plan, me, now, threats);
        if (!command) command = Drive(view, plan, me, now, threats);
        // A turn is a step when the way is free: never into a shell about to arrive.
        if (command->move && !view.shielded && plan.Probe(me, *command->move).Free()) {
            auto shell = WorstShell(view, view.player.u + static_cast<float>(Du(*command->move)),
                                    view.player.v + static_cast<float>(Dv(*command->move)));
            if (shell && shell->time < 0.8f) {
                _reason = "wait";
                command = Command{};
            }
        }
    }
    _lastMove = command->move;
    return *command;
}

Planner& Brain::PlannerFor(const BattleView& view) {
    bool sameGrid = _mapSeen && _mapSeen->rows == view.rows && _mapSeen->cols == view.cols &&
                    _mapSeen->tiles.size() == view.tiles.size() && _mapSeen->castle.r0 == view.castle.r0 &&
                    _mapSeen->castle.c0 == view.castle.c0 && _mapSeen->castle.r1 == view.castle.r1 &&
                    _mapSeen->castle.c1 == view.castle.c1;
    if (sameGrid) {
        // Tiles are bytes: compared as such (an element at a time, the map costs more than a look).
        if (std::memcmp(_mapSeen->tiles.data(), view.tiles.data(), view.tiles.size() * sizeof(Tile)) == 0)
            return *_planner;
        // Bricks shot away (or a wall turned to steel): the planner is told of the cells.
        std::vector<std::pair<int, int>> changed;
        for (size_t i = 0; i < view.tiles.size(); ++i)
            if (_mapSeen->tiles[i] != view.tiles[i])
                changed.emplace_back(static_cast<int>(i) / view.cols, static_cast<int>(i) % view.cols);
        _mapSeen->tiles = view.tiles;
        _planner->TilesChanged(changed);
        return *_planner;
    }
    _planner.reset();
    _mapSeen = std::make_unique<BattleView>();
    _mapSeen->Resize(view.rows, view.cols);
    _mapSeen->tiles = view.tiles;
    _mapSeen->castle = view.castle;
    _planner = std::make_unique<Planner>(*_mapSeen);
    return *_planner;
}

}  // namespace bot
