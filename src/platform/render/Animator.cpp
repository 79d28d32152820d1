/*
 * Turns elapsed time into a frame of the current clip in two separate steps: Update counts the
 * frames reached in _frame and reports their events, then ApplyFrame works out the frame to draw
 * and keeps it in _shown. Play resets both counters and draws at once. The clip is looked up by
 * name at each step, so a missing library or unknown state leaves the picture as it was.
 */
#include "platform/render/Animator.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/render/AnimationLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UI.h"

namespace platform {

namespace {
const AnimationClip* FindClip(World& world, const std::string& state) {
    auto* library = world.Service<AnimationLibrary>();
    return library ? library->Find(state) : nullptr;
}
}  // namespace

void Animator::Play(const std::string& state, bool restart) {
    // A finished non-looping state passes this test, so a plain Play of the same name starts it
    // again.
    if (!restart && state == _state && !_finished) return;
    _state = state;
    _elapsed = 0;
    _frame = -1;
    _finished = false;
    _shown = -1;
    ApplyFrame();
}

void Animator::OnEnable() {
    if (_state.empty()) return;
    Play(_state, true);
}

void Animator::ApplyFrame() {
    const AnimationClip* clip = FindClip(world(), _state);
    if (!clip || clip->frames.empty()) return;
    int n = static_cast<int>(clip->frames.size());
    int index = static_cast<int>(std::floor(_elapsed * clip->fps));
    index = clip->loop ? index % n : std::min(index, n - 1);
    if (index < 0) index = 0;
    if (index == _shown) return;
    _shown = index;
    const std::string& sprite = clip->frames[index];
    if (auto* renderer = gameObject().GetComponent<SpriteRenderer>())
        renderer->SetSprite(sprite);
    else if (auto* image = gameObject().GetComponent<Image>())
        image->sprite = sprite;
}

void Animator::Report(const std::string& event) {
    if (onEvent) onEvent(event);
}

void Animator::Update() {
    if (_state.empty() || _finished) return;
    const AnimationClip* clip = FindClip(world(), _state);
    if (!clip || clip->frames.empty() || clip->fps <= 0) return;
    int n = static_cast<int>(clip->frames.size());
    _elapsed += time().deltaTime * speed;
    // The frame that has been reached, counted without wrapping, so events of skipped frames
    // are reported; a looping state reports at most one pass per Update.
    long reached = static_cast<long>(std::floor(_elapsed * clip->fps));
    if (!clip->loop) reached = std::min<long>(reached, n - 1);
    long from = _frame + 1;
    // With n = 4, _frame = 1 and reached = 11, from moves from 2 to 8, so frames 8 to 11 report
    // clip frames 0 to 3 once each.
    if (reached - from >= n) from = reached - n + 1;
    // The state's own handlers may Play another state; stop reporting for this one then.
    std::string playing = _state;
    for (long f = from; f <= reached; ++f) {
        _frame = static_cast<int>(f);
        auto it = clip->events.find(static_cast<int>(f % n));
        if (it != clip->events.end()) {
            Report(it->second);
            // Play sets _frame to -1, so the second test also catches a handler that restarts the
            // same state.
            if (_state != playing || _frame != f) return;
        }
    }
    if (clip->loop && _elapsed * clip->fps >= n) {
        // Keep the counters small on long-running loops.
        long passes = static_cast<long>(_frame) / n;
        if (passes > 0) {
            // Both counters drop by the same whole passes, which keeps the position in the clip: 4
            // frames at 8 fps with _frame 11 and 1.4 s become frame 3 and 0.4 s.
            _elapsed -= static_cast<float>(passes * n) / clip->fps;
            _frame -= static_cast<int>(passes * n);
        }
    }
    ApplyFrame();
    if (!clip->loop && _elapsed * clip->fps >= n) {
        // Set before the report, because a handler that calls Play clears it and that must stand.
        _finished = true;
        Report("end");
    }
}

}  // namespace platform
