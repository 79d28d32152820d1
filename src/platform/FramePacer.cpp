#include "platform/FramePacer.h"

namespace platform {

void FramePacer::Pace(int targetFps) {
    double now = _clock.Now();
    if (targetFps > 0 && _last >= 0) {
        const double due = _last + 1.0 / targetFps;
        // A loop: a sleep may end a little early.
        while (now < due) {
            ++_sleeps;
            _sleep(due - now);
            now = _clock.Now();
        }
    }
    _last = now;
}

}  // namespace platform
