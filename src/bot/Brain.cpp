#include "bot/Brain.h"

#include <algorithm>
#include <cmath>

namespace bot {
namespace {

// Seconds of path an enemy's threat to the castle is worth: per cell it is nearer than 24, and
// for standing in the castle's own rows or columns.
constexpr float kNearWeight = 0.2f;
constexpr float kLaneWeight = 5.0f;
// Seconds of path a cell between a shooting spot and the castle costs: the bot fights near home.
constexpr float kHomeWeight = 0.1f;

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

}  // namespace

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

std::optional<Command> Brain::ShootInLine(const BattleView& view, const Planner& plan, Anchor me, double now) {
    Dir facing = view.player.facing;
    std::optional<Dir> best;
    float bestScore = 1e9f, bestAlong = 0;
    bool bestFacesUs = false;
    for (Dir d : kDirs) {
        for (const TankSeen& e : view.enemies) {
            float along = 0;
            auto bricks = plan.ShotAt(me, d, e.u, e.v, kTankHalf, &along);
            if (!bricks || *bricks > kMaxBricksToShoot) continue;
            // An enemy looking down our line shoots back: deal with it first.
            bool facesUs = e.facing == Opposite(d) && *bricks == 0;
            float score =
                along + 8.0f * static_cast<float>(*bricks) - (d == facing ? 4.0f : 0.0f) - (facesUs ? 10.0f : 0.0f);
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

Command Brain::Drive(const BattleView& view, Planner& plan, Anchor me, double now) {
    std::vector<Planner::AvoidStep> avoid;
    for (auto& a : _avoid) avoid.push_back(a.step);
    plan.Search(me, avoid);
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
    for (const TankSeen& e : view.enemies) {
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
    for (const TankSeen& g : view.gifts) {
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
        if (goalFacing && *goalFacing != view.player.facing) return {*goalFacing, false};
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

    Planner plan(view);
    std::optional<Command> command = Dodge(view, plan, me, now);
    if (!command) {
        command = ShootInLine(view, plan, me, now);
        if (!command) command = Drive(view, plan, me, now);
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

}  // namespace bot
