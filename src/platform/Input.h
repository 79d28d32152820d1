// Input: key states and pointer events, fed by the device layer (SDL) or by a script.
//
// Guarantees: a key that went down (or up) between two frames reads as "down this frame" in that
// frame's Update and as "down this step" in the first physics step that follows, even when the
// frame runs no physics step (the edge then waits for the next one). Pointer events are kept in
// arrival order for the UI's event system, which takes them in the input phase.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace platform {

enum class Key { Space, Escape, Up, Down, Left, Right, W, A, S, D, Enter, F11, Count };

// "Space", "Escape", "Up", ... as written in scripts; nullopt for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);
// The name KeyFromName reads ("Space", ...); empty for Key::Count.
std::string_view KeyName(Key key);

struct PointerEvent {
    enum class Type { Down, Move, Up };
    Type type;
    Vec2 position;  // reference-canvas pixels, origin top-left
};

// Sees every input as it is queued, in queue order (a recorder of runs). A tap on a named control
// arrives as one OnTap, not as the press and release it queues.
class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void OnKey(Key key, bool down) = 0;
    virtual void OnPointer(const PointerEvent& e) = 0;
    virtual void OnTap(std::string_view name) = 0;
    // A script set the sticks' axes directly.
    virtual void OnAxis(Vec2 axis) = 0;
};

class Input {
public:
    // Records a key change; it takes effect in the next frame's input phase.
    void QueueKey(Key key, bool down);
    void QueuePointer(PointerEvent e);
    // A press and a release at `at`, reported to the observer as a tap on `name`.
    void QueueTap(std::string_view name, Vec2 at);
    // A tap on `name` that found nothing to press: only the observer hears of it (a replay must
    // miss it the same way).
    void NoteMissedTap(std::string_view name);
    // Tells the observer that a script deflected the sticks (the axes are set by the caller).
    void NoteAxis(Vec2 axis);
    // At most one; null removes it. Releases of ReleaseAll are not reported: they follow from
    // what the world does, not from the player.
    void SetObserver(InputObserver* observer) { _observer = observer; }

    bool GetKey(Key key) const { return _held[Index(key)]; }
    // In a physics step: went down since the previous step; elsewhere: went down this frame.
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    // Arrows and WASD as a stick: x and y in -1..1.
    Vec2 KeyboardAxis() const;

    // Set by the world around physics steps.
    void SetInFixedStep(bool on) { _inFixed = on; }

    // --- called by World ---
    void BeginFrame();
    void EndFixedStep();
    void EndFrame();
    std::vector<PointerEvent> TakePointerEvents();

    // Releases every key (focus lost, scene change).
    void ReleaseAll();

private:
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    static constexpr size_t N = static_cast<size_t>(Key::Count);
    struct Change {
        Key key;
        bool down;
    };
    std::vector<Change> _queue;
    std::vector<PointerEvent> _pointerQueue, _pointerFrame;
    std::array<bool, N> _held{}, _downFrame{}, _upFrame{}, _downFixed{}, _upFixed{};
    bool _inFixed = false;
    InputObserver* _observer = nullptr;
};

}  // namespace platform
