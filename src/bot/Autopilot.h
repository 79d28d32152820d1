// Autopilot: the bot that plays the player's tank for --autoplay. Before every frame it looks at
// the scene as a player would (the tiles, tanks, shells, gifts and the castle on the screen, and
// which popup or panel is showing), and answers only through the player's own controls: the
// arrow keys that deflect the joystick, the fire key, and taps on the on-screen buttons — the
// same input queue the keyboard and the touch screen feed, so a recording of its run replays
// without it.
//
// It leaves the start screen and plays the stage the picker offers, starts the stage from the
// boost panel (never buying draws), declines the revive offer and any question (it never quits),
// acknowledges notices, resumes a pause, goes on to the next stage after a win and restarts after
// a loss, and closes
// covering ads ("AdClose") when any show — waiting for the close control of a full-screen ad
// rather than tapping the ad, and tapping nothing beneath it until the ad is gone.
//
// It plays the tank as the expert (Brain, looking every 50 ms) or as a person would
// (HumanPlayer: a decision every 150-200 ms on what was seen 250 ms before); the buttons it
// presses the same way either way.
//
// Guarantees: it reads the world and never changes it other than through the input queue; it
// uses no random source, so the same seed gives the same run. A minute of frames in which it took
// no input logs the warning "autoplay: no input taken for 60 s in <scene>" (a stall to look at).
#pragma once

#include <optional>
#include <string>

#include "bot/BattleView.h"
#include "bot/Brain.h"
#include "bot/HumanPlayer.h"

namespace platform {
class World;
}

namespace bot {

// The battle as a player sees it now; rows == 0 when no battle is on screen.
BattleView ReadBattleView(platform::World& world);

enum class Player { Expert, Human };
// "expert" or "human"; nullopt for another name.
std::optional<Player> PlayerNamed(const std::string& name);

class Autopilot {
public:
    explicit Autopilot(Player player = Player::Expert);
    // Looks and presses; call once before every frame.
    void Frame(platform::World& world);
    const Brain& Mind() const { return _brain; }

private:
    void Hold(platform::World& world, std::optional<Dir> dir);
    bool PressButtons(platform::World& world);
    // Warns of a minute without an input taken (a screen the bot does not know).
    void Watch(platform::World& world);

    // Drives the tank for this frame as the human-like player.
    void HumanFrame(platform::World& world);
    void Apply(platform::World& world, const Command& command);

    Brain _brain;
    std::optional<HumanPlayer> _human;
    long _frame = 0;
    long _lastTap = -1000;
    std::optional<Dir> _held;
    bool _fireDown = false;
    bool _enterDown = false;
    long _lastInput = 0;
};

}  // namespace bot
