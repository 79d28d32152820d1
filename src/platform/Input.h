// Input: key states and pointer events, fed by the device layer (SDL) or by a script.
//
// Guarantees: a key that went down (or up) between two frames reads as "down this frame" in that
// frame's Update and as "down this step" in the first physics step that follows, even when the
// frame runs no physics step (the edge then waits for the next one). Pointer events are kept in
// arrival order for the UI's event system, which takes them in the input phase.
// A gamepad speaks through the same keys (A is Space, B and Back are Escape, Start is Enter, the
// D-pad and the left stick are the arrows), so every screen that works with keys works with a
// pad; LastDevice says which of pointer, keyboard or pad was used last, for what is shown.
// Every source holds its keys on its own (the keyboard, each pad): a key is held while any source
// holds it, goes down when the first source presses it and up when the last one lets go, so
// centring a stick never releases an arrow the keyboard still holds, and a pad that goes away
// releases only its own presses.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/KeyBindings.h"
#include "platform/Math.h"

namespace platform {

// The keys the keyboard can give. The first thirteen are the keys the game hears; the rest are
// only ever pressed by a player who bound them to a key of play (KeyBindings).
enum class Key {
    Space,
    Escape,
    Up,
    Down,
    Left,
    Right,
    W,
    A,
    S,
    D,
    Enter,
    F11,
    P,
    B,
    C,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    Q,
    R,
    T,
    U,
    V,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    Count
};

// What the player used last: the screen's pointer (mouse or touch), the keyboard or a gamepad.
enum class Device { Pointer, Keyboard, Gamepad };

// The gamepad buttons the game reads, by the names of scripts ("A", "B", "Back", "Start",
// "DPadUp", "DPadDown", "DPadLeft", "DPadRight", "X", "Y", "LB", "RB"). X, Y and the shoulders do
// nothing until the player binds the pad's fire or back button to one of them.
enum class PadButton {
    A,
    B,
    Back,
    Start,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    X,
    Y,
    LeftShoulder,
    RightShoulder,
    Count
};

// "Space", "Escape", "Up", ... as written in scripts; nullopt for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);
// The name KeyFromName reads ("Space", ...); empty for Key::Count.
std::string_view KeyName(Key key);
std::optional<PadButton> PadButtonFromName(std::string_view name);
std::string_view PadButtonName(PadButton button);
// The key a pad button stands for with the default bindings.
Key KeyOfPadButton(PadButton button);

// Pointers are numbered from 0: the mouse and each finger on the screen is one, numbered by the
// device layer with the lowest number free when it goes down, so a lone mouse or finger is
// always pointer 0 (what a script line without an id means).
inline constexpr int kMaxPointers = 16;
// Pads are numbered from 0 by the device layer; a script's pad is pad 0.
inline constexpr int kMaxPads = 8;

struct PointerEvent {
    enum class Type { Down, Move, Up };
    Type type;
    Vec2 position;  // reference-canvas pixels, origin top-left
    int id = 0;     // 0 .. kMaxPointers-1; events of one id form one press, drag and release
};

// Numbers the pointers of a device layer: each source (the mouse, a finger of a touch device)
// takes the lowest free number while it is down and gives it back when it lifts.
template <class Source>
class PointerIds {
public:
    // The number of a source going down (the one it holds if it is down already); -1 when all
    // kMaxPointers are taken.
    int Press(const Source& source) {
        if (int id = Find(source); id >= 0) return id;
        for (int id = 0; id < kMaxPointers; ++id)
            if (!_held[static_cast<size_t>(id)]) {
                _held[static_cast<size_t>(id)] = source;
                return id;
            }
        return -1;
    }
    // The number a source holds, or -1 when it is not down.
    int Find(const Source& source) const {
        for (int id = 0; id < kMaxPointers; ++id)
            if (_held[static_cast<size_t>(id)] == source) return id;
        return -1;
    }
    // Frees the source's number and returns it (-1 when it was not down).
    int Lift(const Source& source) {
        int id = Find(source);
        if (id >= 0) _held[static_cast<size_t>(id)].reset();
        return id;
    }
    // The numbers held now, lowest first.
    std::vector<int> Held() const {
        std::vector<int> out;
        for (int id = 0; id < kMaxPointers; ++id)
            if (_held[static_cast<size_t>(id)]) out.push_back(id);
        return out;
    }
    void Clear() { _held = {}; }

private:
    std::array<std::optional<Source>, kMaxPointers> _held{};
};

// Sees every input as it is queued, in queue order (a recorder of runs). A tap on a named control
// arrives as one OnTap, not as the press and release it queues.
class InputObserver {
public:
    virtual ~InputObserver() = default;
    // `from` is the keyboard or a gamepad (its buttons and stick as the keys they stand for).
    virtual void OnKey(Key key, bool down, Device from) = 0;
    virtual void OnPointer(const PointerEvent& e) = 0;
    virtual void OnTap(std::string_view name) = 0;
    // A script set the sticks' axes directly.
    virtual void OnAxis(Vec2 axis) = 0;
    // The window lost or regained the focus.
    virtual void OnFocus(bool /*focused*/) {}
};

class Input {
public:
    Input();
    // Records a key change of one source (the keyboard, or pad number `pad`); it takes effect in
    // the next frame's input phase. A keyboard key is the key pressed, heard by the game as the
    // key the bindings make of it (KeyBindings::GameKeyOf, in play or in a menu as the event
    // system last found the screen); a pad's key is taken as it is (QueuePadButton binds it), and
    // so is a key that a touch gesture stands for (`from` the pointer: the browser's back gesture
    // is the back key, and the pointer stays the input in use, so the hints stay the touch ones).
    void QueueKey(Key key, bool down, Device from = Device::Keyboard, int pad = 0);
    void QueuePointer(PointerEvent e);
    // A pad's button, heard as the key the pad's bindings make of it.
    void QueuePadButton(PadButton button, bool down, int pad = 0);

    const KeyBindings& Bindings() const { return _bindings; }
    // Takes effect for the presses that follow; a key held meanwhile lets go of what it pressed.
    void SetBindings(const KeyBindings& bindings) { _bindings = bindings; }
    // Whether the screen's keys are the keys of play (set by the event system each frame).
    void SetPlayKeys(bool play) { _playKeys = play; }
    // The next keyboard key (or pad button) pressed is kept for TakeCaptured instead of reaching
    // the game: how a binding is chosen. Its release still reaches the game (and does nothing).
    void CaptureKey() { _capture = Capture::Key; }
    void CapturePadButton() { _capture = Capture::Pad; }
    void CancelCapture() { _capture = Capture::None; }
    bool Capturing() const { return _capture != Capture::None; }
    std::optional<Key> TakeCapturedKey() { return std::exchange(_capturedKey, std::nullopt); }
    std::optional<PadButton> TakeCapturedPadButton() { return std::exchange(_capturedPad, std::nullopt); }
    // A pad's left stick, x right and y up in -1..1: past half way on an axis it holds that arrow.
    void QueueStick(Vec2 stick, int pad = 0);
    // Releases what one source holds (a pad unplugged), and only that; a pad's stick too.
    void ReleaseSource(Device from, int pad = 0);
    // The window lost (false) or regained the focus: the observer hears of it; a loss releases
    // every key of every source. Pointers are the device layer's to lift.
    void QueueFocus(bool focused);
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

    bool GetKey(Key key) const { return _holders[Index(key)] != 0; }
    // In a physics step: went down since the previous step; elsewhere: went down this frame.
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    // Whether any key went down or up, as GetKeyDown and GetKeyUp see it.
    bool AnyKeyDownOrUp() const;
    // Arrows and WASD as a stick: x and y in -1..1.
    Vec2 KeyboardAxis() const;
    // Takes the key's edges of this frame and step away, once something has answered them.
    void Consume(Key key);
    // Pointer until a key or pad button first goes down.
    Device LastDevice() const { return _device; }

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
    // One bit a source: bit 0 the keyboard, bit 1 + n pad n.
    using Holders = uint16_t;
    static_assert(kMaxPads + 1 <= 16);
    static Holders SourceBit(Device from, int pad);
    struct Change {
        Key key;
        bool down;
        Device from;
        int pad;
    };
    // Who holds each key once the queue is applied.
    std::array<Holders, static_cast<size_t>(Key::Count)> PendingHolders() const;
    std::vector<Change> _queue;
    std::vector<PointerEvent> _pointerQueue, _pointerFrame;
    std::array<Holders, N> _holders{};
    std::array<bool, N> _downFrame{}, _upFrame{}, _downFixed{}, _upFixed{};
    bool _inFixed = false;
    InputObserver* _observer = nullptr;
    Device _device = Device::Pointer;
    struct StickState {
        int x = 0, y = 0;
    };
    std::array<StickState, kMaxPads> _sticks{};
    KeyBindings _bindings;
    bool _playKeys = false;
    enum class Capture { None, Key, Pad };
    Capture _capture = Capture::None;
    std::optional<Key> _capturedKey;
    std::optional<PadButton> _capturedPad;
    // What each held key or button was heard as when it went down, so that its release lets go
    // of that whatever the bindings or the screen are by then (Key::Count: nothing).
    std::array<Key, N> _keyboardHeardAs{};
    std::array<std::array<Key, static_cast<size_t>(PadButton::Count)>, kMaxPads> _padHeardAs{};
};

}  // namespace platform
