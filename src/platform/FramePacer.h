// FramePacer: keeps a windowed loop at or under a target frame rate by sleeping away the rest
// of each frame's time, instead of spinning a core at whatever rate the machine allows.
//
// Guarantees: Pace returns no sooner than 1/target seconds after the previous Pace returned
// (on the clock given), so frames never come faster than the target; a frame that took longer
// than its share is not made up for by a burst of short ones; a target of 0 or less means no
// cap. When presenting already waits for the display (vsync),
// the frames arrive late anyway and Pace does not sleep.
// Assumes: the clock and the sleep are the same time base (real time in the game, a manual
// clock in tests).
#pragma once

#include <functional>
#include <utility>

#include "platform/Time.h"

namespace platform {

class FramePacer {
public:
    // The rate the start screen asks for.
    static constexpr int kDefaultTarget = 300;
    // While the window is hidden or minimised nothing is seen: no need to draw faster.
    static constexpr int kHiddenTarget = 60;

    // sleep(seconds) blocks for about that long.
    FramePacer(const Clock& clock, std::function<void(double)> sleep) : _clock(clock), _sleep(std::move(sleep)) {}

    // Ends a frame: sleeps until the next frame is due at targetFps.
    void Pace(int targetFps);

    // How many times Pace slept (for tests and figures).
    long Sleeps() const { return _sleeps; }

private:
    const Clock& _clock;
    std::function<void(double)> _sleep;
    double _last = -1;  // when the previous Pace returned
    long _sleeps = 0;
};

}  // namespace platform
