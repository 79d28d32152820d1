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

// Where what was seen `late` seconds ago is by now, as a person expects it: tanks on along the way
// they face while it is free, shells along their flight.
void Anticipate(BattleView& seen, double late) {
    Planner plan(seen);
    int cells = static_cast<int>(std::lround(late / kEnemyCellTime));
    for (auto& e : seen.enemies)
        for (int i = 0; i < cells; ++i) {
            Anchor a = BattleView::AnchorOf(e.u, e.v);
            if (!plan.EnemyCanStep(a, e.facing)) break;
            e.u += static_cast<float>(Du(e.facing));
            e.v += static_cast<float>(Dv(e.facing));
        }
    for (auto& s : seen.enemyShells) {
        s.u += static_cast<float>(s.du * late);
        s.v += static_cast<float>(s.dv * late);
    }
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
    _pending.push_back({frame, frame + _timing.reactionFrames, SeenByAPerson(view)});
    _nextLook = frame + _timing.cadence[_beat++ % _timing.cadence.size()];
}

bool HumanPlayer::DecidesAt(long frame) const { return !_pending.empty() && frame >= _pending.front().decideAt; }

Command HumanPlayer::Decide(long frame, const BattleView& now) {
    BattleView seen = std::move(_pending.front().seen);
    double late = static_cast<double>(frame - _pending.front().lookedAt) * kFrameSeconds;
    _pending.pop_front();
    Anticipate(seen, late);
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
    Anchor me = now.PlayerAnchor();
    _run.push_back(*command.move);
    _runFrom.push_back(me);
    // Where the brain drives, the first steps of its way go with this decision.
    const Planner* plan = _brain.Plan();
    if (auto goal = _brain.Goal(); goal && !(*goal == me) && plan && plan->Start() == me) {
        auto way = plan->Path(*goal);
        if (!way.empty() && way[0] == *command.move) {
            Anchor at = me;
            for (size_t i = 1; i < way.size() && i < kStepsPerDecision; ++i) {
                at = {at.r + Dv(way[i - 1]), at.c + Du(way[i - 1])};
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
    _nextLook.reset();
    _run.clear();
    _runFrom.clear();
}

}  // namespace bot
