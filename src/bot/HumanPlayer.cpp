#include "bot/HumanPlayer.h"

#include <algorithm>
#include <cmath>

#include "bot/Planner.h"

namespace bot {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// A tank's centre stands on a corner point, so whole cells are whole numbers of u and v.
float Whole(float x) { return std::round(x); }

bool UnderTrees(const BattleView& view, const TankSeen& tank) {
    Anchor a = BattleView::AnchorOf(tank.u, tank.v);
    for (int dr = 0; dr < 2; ++dr)
        for (int dc = 0; dc < 2; ++dc)
            if (!view.Covered(a.r + dr, a.c + dc)) return false;
    return true;
}

// Whether an enemy, as seen now, was seen driving the way it faces since the look before: a
// person tells a tank on the move from one standing (shooting, or held up by a tank) at a glance.
bool SeenDriving(const TankSeen& e, const std::vector<TankSeen>& before) {
    for (const auto& p : before) {
        if (p.facing != e.facing) continue;
        float along = (e.u - p.u) * static_cast<float>(Du(e.facing)) + (e.v - p.v) * static_cast<float>(Dv(e.facing));
        float across = Vertical(e.facing) ? std::fabs(e.u - p.u) : std::fabs(e.v - p.v);
        if (along > 0.05f && along < 3.0f && across < 0.3f) return true;
    }
    return false;
}

bool Overlap(Anchor a, Anchor b) { return std::abs(a.r - b.r) < 2 && std::abs(a.c - b.c) < 2; }

// Where what was seen `late` seconds ago is by now, as a person expects it: tanks seen driving on
// along the way they face while it is free (a tank stops at another tank, the player's too),
// shells along their flight.
void Anticipate(BattleView& seen, double late, const std::vector<bool>& driving, Anchor me) {
    Planner plan(seen);
    int cells = static_cast<int>(std::lround(late / kEnemyCellTime));
    for (size_t k = 0; k < seen.enemies.size(); ++k) {
        if (k >= driving.size() || !driving[k]) continue;
        auto& e = seen.enemies[k];
        for (int i = 0; i < cells; ++i) {
            Anchor a = BattleView::AnchorOf(e.u, e.v);
            if (!plan.EnemyCanStep(a, e.facing)) break;
            Anchor next{a.r + Dv(e.facing), a.c + Du(e.facing)};
            bool blocked = seen.playerAlive && Overlap(next, me);
            for (size_t j = 0; j < seen.enemies.size() && !blocked; ++j)
                blocked = j != k && Overlap(next, BattleView::AnchorOf(seen.enemies[j].u, seen.enemies[j].v));
            if (blocked) break;
            e.u += static_cast<float>(Du(e.facing));
            e.v += static_cast<float>(Dv(e.facing));
        }
    }
    for (auto& s : seen.enemyShells) {
        s.u += static_cast<float>(s.du * late);
        s.v += static_cast<float>(s.dv * late);
    }
}

// Whether a tank standing at `a` from `arrive` seconds on is in the way of a shell seen in
// flight, before the shell has gone by or burst on a brick or steel.
bool InShellPath(const BattleView& seen, Anchor a, float arrive) {
    constexpr float kHalf = 1.5f;  // the tank's half side as shells meet it
    float pu = static_cast<float>(a.c + 1), pv = static_cast<float>(a.r + 1);
    for (const auto& s : seen.enemyShells) {
        bool horizontal = std::fabs(s.du) > std::fabs(s.dv);
        float speed = horizontal ? std::fabs(s.du) : std::fabs(s.dv);
        if (speed < 1e-3f) continue;
        float lateral = horizontal ? s.v - pv : s.u - pu;
        if (std::fabs(lateral) >= kHalf + kShellHalf) continue;
        float sign = horizontal ? (s.du > 0 ? 1.0f : -1.0f) : (s.dv > 0 ? 1.0f : -1.0f);
        float along = horizontal ? (pu - s.u) * sign : (pv - s.v) * sign;
        // Gone by when the tank gets there, or more than a second off: no matter.
        if (along + kHalf < arrive * speed || along - kHalf > (arrive + 1.0f) * speed) continue;
        bool stopped = false;
        for (float x = 0.5f; x < along - kHalf && !stopped; x += 0.5f) {
            float u = horizontal ? s.u + sign * x : s.u, v = horizontal ? s.v : s.v + sign * x;
            Tile t = seen.At(static_cast<int>(std::floor(v)), static_cast<int>(std::floor(u)));
            stopped = t == Tile::Brick || t == Tile::Steel;
        }
        if (!stopped) return true;
    }
    return false;
}

// Whether an enemy seen at most kLineOfFire cells off faces a tank at `a` with nothing between
// that stops its shell, the tank not facing it back (`facing`): one press of its fire and it is hit.
constexpr int kLineOfFire = 10;
bool InLineOfFire(const BattleView& seen, const Planner& plan, Anchor a, Dir facing) {
    float pu = static_cast<float>(a.c + 1), pv = static_cast<float>(a.r + 1);
    for (const auto& e : seen.enemies) {
        if (facing == Opposite(e.facing)) continue;
        float lateral = Vertical(e.facing) ? e.u - pu : e.v - pv;
        float along = (pu - e.u) * static_cast<float>(Du(e.facing)) + (pv - e.v) * static_cast<float>(Dv(e.facing));
        if (std::fabs(lateral) >= 2.0f || along < 2.0f || along > static_cast<float>(kLineOfFire)) continue;
        auto bricks = plan.ShotAt(BattleView::AnchorOf(e.u, e.v), e.facing, pu, pv, kTankHalf);
        if (bricks && *bricks == 0) return true;
    }
    return false;
}

}  // namespace

BattleView SeenByAPerson(const BattleView& view) {
    BattleView seen = view;
    seen.enemies.clear();
    for (const auto& e : view.enemies)
        if (!UnderTrees(view, e)) seen.enemies.push_back({Whole(e.u), Whole(e.v), e.facing});
    for (auto& s : seen.enemyShells) s.u = Whole(s.u * 2) / 2, s.v = Whole(s.v * 2) / 2;
    for (auto& g : seen.gifts) g.u = Whole(g.u), g.v = Whole(g.v);
    return seen;
}

bool HumanPlayer::LooksAt(long frame) const { return !_nextLook || frame >= *_nextLook; }

void HumanPlayer::Look(long frame, const BattleView& view) {
    BattleView seen = SeenByAPerson(view);
    std::vector<bool> driving;
    for (const auto& e : seen.enemies) driving.push_back(SeenDriving(e, _lastEnemies));
    _lastEnemies = seen.enemies;
    _pending.push_back({frame, frame + _timing.reactionFrames, std::move(seen), std::move(driving)});
    _nextLook = frame + _timing.cadence[_beat++ % _timing.cadence.size()];
}

bool HumanPlayer::DecidesAt(long frame) const { return !_pending.empty() && frame >= _pending.front().decideAt; }

Command HumanPlayer::Decide(long frame, const BattleView& now) {
    BattleView seen = std::move(_pending.front().seen);
    std::vector<bool> driving = std::move(_pending.front().driving);
    double late = static_cast<double>(frame - _pending.front().lookedAt) * kFrameSeconds;
    _pending.pop_front();
    Anchor me = now.PlayerAnchor();
    Anticipate(seen, late, driving, me);
    // Its own tank, its shells and the map as they are: the keys it holds tell it where it is.
    seen.tiles = now.tiles;
    seen.playerAlive = now.playerAlive;
    seen.player = now.player;
    seen.shielded = now.shielded;
    seen.playerShells = now.playerShells;
    Command command = _brain.Think(seen, static_cast<double>(frame) * kFrameSeconds);
    _run.clear();
    _runFrom.clear();
    if (!command.move) return command;
    const Planner* plan = _brain.Plan();
    if (!plan) return command;
    // Not from where no enemy aims at it into the barrel of one that does, side-on: it waits
    // for that tank to turn or drive on, or comes at it face to face. Covering the castle's lane
    // is worth the risk.
    if (Anchor to{me.r + Dv(*command.move), me.c + Du(*command.move)};
        !now.shielded && _brain.Reason() != "flank" && plan->Probe(me, *command.move).Free() &&
        InLineOfFire(seen, *plan, to, *command.move) && !InLineOfFire(seen, *plan, me, now.player.facing)) {
        command.move.reset();
        return command;
    }
    _run.push_back(*command.move);
    _runFrom.push_back(me);
    // Out of a shell's way, the key is held until the tank is clear of it, not one cell a look.
    if (_brain.Reason() == "dodge") {
        Anchor at = me;
        for (size_t i = 1; i < kStepsPerDecision; ++i) {
            at = {at.r + Dv(*command.move), at.c + Du(*command.move)};
            if (now.shielded || !InShellPath(seen, at, static_cast<float>(i) * kStepTime)) break;
            if (!plan->Probe(at, *command.move).Free()) break;
            _run.push_back(*command.move);
            _runFrom.push_back(at);
        }
        return command;
    }
    // Where the brain drives, the first steps of its way go with this decision; the run stops
    // short of a cell in the way of a shell seen coming or in the barrel of an enemy facing it.
    if (auto goal = _brain.Goal(); goal && !(*goal == me) && plan->Start() == me) {
        auto way = plan->Path(*goal);
        if (!way.empty() && way[0] == *command.move) {
            Anchor at = me;
            for (size_t i = 1; i < way.size() && i < kStepsPerDecision; ++i) {
                at = {at.r + Dv(way[i - 1]), at.c + Du(way[i - 1])};
                Anchor next{at.r + Dv(way[i]), at.c + Du(way[i])};
                float arrive = static_cast<float>(i + 1) * kStepTime;
                if (!now.shielded && (InShellPath(seen, next, arrive) || InLineOfFire(seen, *plan, next, way[i])))
                    break;
                _run.push_back(way[i]);
                _runFrom.push_back(at);
            }
        }
    }
    return command;
}

std::optional<Dir> HumanPlayer::KeyFor(Anchor now) {
    // The step that begins where the tank stands; a turn on the spot keeps its own key.
    for (size_t i = 0; i < _runFrom.size(); ++i)
        if (_runFrom[i] == now) return _run[i];
    return std::nullopt;
}

void HumanPlayer::Forget() {
    _pending.clear();
    _lastEnemies.clear();
    _nextLook.reset();
    _run.clear();
    _runFrom.clear();
}

}  // namespace bot
