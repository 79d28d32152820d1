// Brain: the bot's choices on one look at the battle — which way to drive and whether to fire.
//
// In order of urgency: get out of the way of (or shoot down) an enemy shell about to hit the
// unshielded tank; fire at an enemy in line (through bricks, never through the castle or its
// wall), enemies about to fire at the castle first; cover the lane of an enemy that is in, or
// driving into, a row or column from which its shells reach the castle through nothing harder
// than bricks (the flank guard: a spot from which the bot hits the enemy where it will be, ahead
// of it where the bot can be there first); else drive to the cheapest spot to shoot an enemy
// from, enemies near the castle first, or to a gift close by, or back to the guard spot above
// the castle when the field is empty. A step that is shot free of bricks fires first; a step
// that does not happen for a while is avoided for a few seconds.
//
// Guarantees: the same views at the same times give the same commands (nothing random).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bot/BattleView.h"
#include "bot/Planner.h"

namespace bot {

struct Command {
    std::optional<Dir> move;  // hold this direction; none: release the stick
    bool fire = false;        // press the fire button
};

// Seconds an enemy takes for a cell, and that bricks in its line to the castle hold it up for
// (a row of bricks a shot, a shot every two seconds or so), as they look on the screen.
inline constexpr float kEnemyCellTime = 0.125f;
inline constexpr float kEnemyBrickTime = 1.5f;
// An enemy that can fire at the castle within this many seconds is the flank guard's business.
inline constexpr float kFlankHorizon = 5.0f;

// An enemy bound for a spot from which it can fire at the castle.
struct LaneThreat {
    size_t enemy = 0;          // index into the view's enemies
    std::vector<Anchor> path;  // where it drives if it goes on straight, from where it is
    size_t firing = 0;         // the index in path of the spot it fires at the castle from
    float time = 0;            // seconds until its shells could reach the castle
    bool stops = false;        // its way ends at its firing spot: it cannot drive on
};
// The enemies that could fire at the castle within kFlankHorizon, soonest first.
std::vector<LaneThreat> LaneThreats(const BattleView& view, const Planner& plan);

class Brain {
public:
    // One decision; now is seconds of the bot's own clock.
    Command Think(const BattleView& view, double now);
    // Why the last decision was made ("dodge", "shoot", "hunt", "gift", "dig", "guard", ...).
    const std::string& Reason() const { return _reason; }
    // The spot the last decision drove to, when it drove.
    std::optional<Anchor> Goal() const { return _goal; }
    // The planner of the last decision (its last search is the way it drove), none before one.
    const Planner* Plan() const { return _planner.get(); }

private:
    struct Avoided {
        Planner::AvoidStep step;
        double until;
    };
    std::optional<Command> Dodge(const BattleView& view, const Planner& plan, Anchor me, double now);
    std::optional<Command> ShootInLine(const BattleView& view, const Planner& plan, Anchor me, double now,
                                       const std::vector<LaneThreat>& threats);
    Command Drive(const BattleView& view, Planner& plan, Anchor me, double now, const std::vector<LaneThreat>& threats);
    // The spot (and the way to face there) that covers the lanes of the threats best.
    struct Spot {
        Anchor at;
        Dir facing;
    };
    std::optional<Spot> FlankSpot(const BattleView& view, const Planner& plan, const std::vector<LaneThreat>& threats);
    // A step blocked by a brick beside the tank's shell line: go where a shell meets it, and fire.
    Command DigBeside(const BattleView& view, Planner& plan, Anchor me, Dir d, int r, int c, double now);
    Command Fire(double now);
    void Avoid(Anchor at, Dir d, double until);
    // One shell of ours at a time: a second press while it flies is wasted at level 1.
    bool CanFire(const BattleView& view, double now) const { return view.playerShells == 0 && now - _lastFire >= 0.2; }
    float Threat(const BattleView& view, const TankSeen& enemy) const;

    struct DigTarget {
        int r, c;
        Dir d;
        double until;
    };
    std::optional<DigTarget> _dig;
    bool _flanking = false;
    double _lastFire = -1e9;
    std::vector<Avoided> _avoid;
    Anchor _lastAnchor{-1, -1};
    double _movedAt = 0;
    std::optional<Dir> _lastMove;
    std::string _reason;
    std::optional<Anchor> _goal;
    // The planner is kept while the map's grid and castle stay as they were: its probes,
    // pockets and searches hold, and re-planning waits for the tank to move or the map to change;
    // a change of tiles (a brick shot) is told to it, cell by cell.
    Planner& PlannerFor(const BattleView& view);
    std::unique_ptr<BattleView> _mapSeen;
    std::unique_ptr<Planner> _planner;
};

}  // namespace bot
