// HumanPlayer: the bot with a person's hands and eyes (--autoplay human), for measuring how hard a
// stage is for a person. It thinks with the expert's Brain but sees and acts as one at the keys:
//
// - It decides on a fixed cadence, every 150-200 ms (9, 11, 10, 12 frames in turn), not every
//   50 ms: a person's choice between a few keys takes about that long, and the expert's 50 ms
//   checks are what lets it win stages no person would.
// - It reacts late: each decision is made on what was on the screen 250 ms before (15 frames),
//   a person's simple visual reaction time; only its own tank is seen as it is now, because the
//   player knows which keys are held.
// - It anticipates as a person does: a tank seen driving is expected that many cells further on
//   its way (while the way is free), a shell that much further along its flight. Driving means
//   moved the way it faces since the look before: a tank standing to shoot, or held up by
//   another tank (the player's own among them), is expected where it stands. Without that rule
//   an enemy pushing against the player's tank from beside it was expected on past it, where
//   nothing is, and the player stood there turned the wrong way, shooting at nothing, while it
//   was shot.
// - It aims and moves in whole cells: enemies, shells and gifts are seen at the nearest whole
//   cell, as a person lines up a shot by the grid, not by the pixel.
// - It does not see a tank whose cells all lie under trees.
// - It moves in whole cells: a decision to drive is a short run of steps along the way to its
//   goal (up to kStepsPerDecision, about half a second), keyed one cell at a time as the tank
//   arrives at each, then the key is let go — a person plans a few key presses at once but does
//   not hold a key on past the spot meant, which a key held from one decision to the next
//   150-200 ms later would do every time. Fire is pressed at most once a decision.
// - It keys its steps clear of what it has seen: a run stops short of a cell a shell seen in
//   flight will cross while the tank is there, and of one in the barrel of an enemy up to ten
//   cells off that faces it with nothing between, unless the tank drives in facing that enemy
//   — a person does not drive a planned run into a shell on the screen. Out of a shell's way
//   (the brain's "dodge") the key is held on until the tank is clear of the shell's path, not
//   let go after one cell: a dodge two cells wide otherwise waited a whole decision for its
//   second cell, and was hit.
// - It does not step side-on into an enemy's barrel from a spot no enemy aims at: the step the
//   brain asks for is not keyed, and the player waits for that tank to turn or drive on (or
//   comes at it face to face). Without it the player drove into the row between two enemies
//   facing each other, turned up, and was shot before it could turn to either; a person sees
//   the two guns. Covering the castle's lane (the brain's "flank") is worth the risk and is
//   keyed all the same. The first step of a decision is otherwise the brain's, which already
//   waits for a shell about to arrive.
// The Brain keeps what makes it play sensibly: it never fires through its own castle or its wall
// and fires only along a line that meets the enemy.
//
// Guarantees: uses no random source; the same views at the same frames give the same commands.
#pragma once

#include <array>
#include <deque>
#include <optional>
#include <vector>

#include "bot/BattleView.h"
#include "bot/Brain.h"

namespace bot {

struct HumanTiming {
    // Frames between a look and the decision made on it (60 a second: 250 ms).
    int reactionFrames = 15;
    // Frames between two decisions, in turn (150, 183, 167 and 200 ms).
    std::array<int, 4> cadence{9, 11, 10, 12};
};

// What a person makes of a view: tanks under trees hidden, moving things at whole cells.
BattleView SeenByAPerson(const BattleView& view);

class HumanPlayer {
public:
    explicit HumanPlayer(HumanTiming timing = {}) : _timing(timing) {}

    // Whether the player looks at the screen at this frame (a decision will be made on it).
    bool LooksAt(long frame) const;
    void Look(long frame, const BattleView& view);
    // Whether a decision falls on this frame (a look made reactionFrames before is waiting).
    bool DecidesAt(long frame) const;
    // The decision of this frame, on the waiting look and the player's own tank in `now`.
    Command Decide(long frame, const BattleView& now);
    // Steps a decision to drive keys at most.
    static constexpr size_t kStepsPerDecision = 4;
    // The key to hold with the tank at `now` (its anchor) between decisions: the next step of
    // the run the last decision meant, none once the run is done or the tank is off it.
    std::optional<Dir> KeyFor(Anchor now);
    // The battle went off the screen: the next look starts a fresh cadence.
    void Forget();

    const HumanTiming& Timing() const { return _timing; }
    const Brain& Mind() const { return _brain; }

private:
    struct Pending {
        long lookedAt;
        long decideAt;
        BattleView seen;
        std::vector<bool> driving;  // per enemy seen: it was seen driving since the look before
    };
    HumanTiming _timing;
    Brain _brain;
    std::deque<Pending> _pending;
    std::vector<TankSeen> _lastEnemies;  // the enemies of the last look, to tell who drives
    std::optional<long> _nextLook;       // none: the next look starts the cadence
    size_t _beat = 0;
    // The run of steps of the last decision and where each begins.
    std::vector<Dir> _run;
    std::vector<Anchor> _runFrom;
};

}  // namespace bot
