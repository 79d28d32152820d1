// Animator: plays named states (frame lists) on the SpriteRenderer of its object.
//
// States come from the AnimationLibrary service (loaded from the atlas description). Play
// restarts a state only when it is not already playing it (pass restart to force). A looping
// state wraps; a non-looping one holds its last frame and reports "end" once, when the last
// frame has been shown for its full time (the clip's length, frames / fps). Events on frames
// are reported to onEvent with the event's name, from Update, in frame order, each frame's
// event once per pass even when a long frame skips over it. Play shows the first frame at
// once; its event comes with the next Update. Advances on game time times speed. Re-enabling
// the object restarts the current state (pooled effects play from the start). Draws on the
// SpriteRenderer of its object, or else on its UI Image.
#pragma once

#include <functional>
#include <string>

#include "platform/Component.h"

namespace platform {

class SpriteRenderer;

class Animator : public Component {
public:
    void Play(const std::string& state, bool restart = false);
    const std::string& CurrentState() const { return _state; }
    bool IsFinished() const { return _finished; }
    float speed = 1;
    // Called with an event name: the frame events of the state, and "end" when a
    // non-looping state reaches its last frame.
    std::function<void(const std::string&)> onEvent;

    // The frame shown, 0-based (-1 before any state plays).
    int CurrentFrame() const { return _shown; }

    void Update() override;
    void OnEnable() override;

private:
    void ApplyFrame();
    void Report(const std::string& event);
    int _shown = -1;
    std::string _state;
    float _elapsed = 0;
    int _frame = -1;
    bool _finished = false;
};

}  // namespace platform
