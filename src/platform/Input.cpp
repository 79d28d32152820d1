/*
 * Turns presses, releases, stick movement and pointer events into per-frame key states. Calls
 * between frames only append to queues, after the observer has been told and the key bindings
 * applied; BeginFrame replays the key queue in order and derives the held state and edges from it.
 * Each edge is stored twice, once for the frame and once for physics steps, so each copy can be
 * cleared at its own pace by EndFrame and EndFixedStep. Releases made on the player's behalf go
 * through the same queue, so they too show only after the next BeginFrame.
 */
#include "platform/Input.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {
constexpr std::pair<std::string_view, Key> kNames[] = {
    {"Space", Key::Space},
    {"Escape", Key::Escape},
    {"Up", Key::Up},
    {"Down", Key::Down},
    {"Left", Key::Left},
    {"Right", Key::Right},
    {"W", Key::W},
    {"A", Key::A},
    {"S", Key::S},
    {"D", Key::D},
    {"Enter", Key::Enter},
    {"F11", Key::F11},
    {"P", Key::P},
    {"B", Key::B},
    {"C", Key::C},
    {"E", Key::E},
    {"F", Key::F},
    {"G", Key::G},
    {"H", Key::H},
    {"I", Key::I},
    {"J", Key::J},
    {"K", Key::K},
    {"L", Key::L},
    {"M", Key::M},
    {"N", Key::N},
    {"O", Key::O},
    {"Q", Key::Q},
    {"R", Key::R},
    {"T", Key::T},
    {"U", Key::U},
    {"V", Key::V},
    {"X", Key::X},
    {"Y", Key::Y},
    {"Z", Key::Z},
    {"Num0", Key::Num0},
    {"Num1", Key::Num1},
    {"Num2", Key::Num2},
    {"Num3", Key::Num3},
    {"Num4", Key::Num4},
    {"Num5", Key::Num5},
    {"Num6", Key::Num6},
    {"Num7", Key::Num7},
    {"Num8", Key::Num8},
    {"Num9", Key::Num9},
    {"Tab", Key::Tab},
    {"Backspace", Key::Backspace},
    {"LeftShift", Key::LeftShift},
    {"RightShift", Key::RightShift},
    {"LeftCtrl", Key::LeftCtrl},
    {"RightCtrl", Key::RightCtrl},
    {"LeftAlt", Key::LeftAlt},
    {"RightAlt", Key::RightAlt},
};
// Only the count is compared, so a new line must name a key not listed yet. Lookups scan the
// table, so its order is free.
static_assert(std::size(kNames) == static_cast<size_t>(Key::Count), "every key has a name");

// No assertion guards this table: a new PadButton needs its line here, or PadButtonName returns an
// empty name for it.
constexpr std::pair<std::string_view, PadButton> kPadNames[] = {
    {"A", PadButton::A},
    {"B", PadButton::B},
    {"Back", PadButton::Back},
    {"Start", PadButton::Start},
    {"DPadUp", PadButton::DPadUp},
    {"DPadDown", PadButton::DPadDown},
    {"DPadLeft", PadButton::DPadLeft},
    {"DPadRight", PadButton::DPadRight},
    {"X", PadButton::X},
    {"Y", PadButton::Y},
    {"LB", PadButton::LeftShoulder},
    {"RB", PadButton::RightShoulder},
};
}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (auto& [n, k] : kNames)
        if (n == name) return k;
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    for (auto& [n, k] : kNames)
        if (k == key) return n;
    return {};
}

std::optional<PadButton> PadButtonFromName(std::string_view name) {
    for (auto& [n, b] : kPadNames)
        if (n == name) return b;
    return std::nullopt;
}

std::string_view PadButtonName(PadButton button) {
    for (auto& [n, b] : kPadNames)
        if (b == button) return n;
    return {};
}

// Asks freshly constructed bindings, so what SetBindings gave an Input has no influence here.
Key KeyOfPadButton(PadButton button) { return KeyBindings().GameKeyOfPad(button); }

Input::Input() {
    // Zeroed arrays would read as Key::Space, the first enumerator, and the first press of each
    // key would then be dropped as a repeat.
    _keyboardHeardAs.fill(Key::Count);
    for (auto& pad : _padHeardAs) pad.fill(Key::Count);
}

// Pad 0 gives 2 and pad 7 gives 256, which still fits the 16 bits of Holders. Anything that is not
// a gamepad, the pointer included, shares bit 0 with the keyboard.
Input::Holders Input::SourceBit(Device from, int pad) {
    if (from != Device::Gamepad) return 1;
    return static_cast<Holders>(1u << (1 + std::clamp(pad, 0, kMaxPads - 1)));
}

void Input::QueueKey(Key key, bool down, Device from, int pad) {
    if (key == Key::Count) return;
    pad = std::clamp(pad, 0, kMaxPads - 1);
    // Told before binding and capture, so for the keyboard it hears the physical key, including
    // repeats and captured presses that go no further.
    if (_observer) _observer->OnKey(key, down, from);
    if (from == Device::Keyboard) {
        // The key pressed becomes the key heard; its release lets go of what its press held.
        Key& heard = _keyboardHeardAs[Index(key)];
        // The captured press leaves `heard` at Key::Count, which is why its release later finds
        // nothing to let go of.
        if (down && _capture == Capture::Key) {
            _capture = Capture::None;
            _capturedKey = key;
            return;
        }
        if (down) {
            // A second press without a release between them is a repeat; binding it again could
            // replace the remembered key and leave the first one held.
            if (heard != Key::Count) return;
            heard = _bindings.GameKeyOf(key, _playKeys);
            key = heard;
        } else {
            key = std::exchange(heard, Key::Count);
        }
        if (key == Key::Count) return;
    }
    _queue.push_back({key, down, from, pad});
}

void Input::QueuePadButton(PadButton button, bool down, int pad) {
    if (button == PadButton::Count) return;
    pad = std::clamp(pad, 0, kMaxPads - 1);
    if (down && _capture == Capture::Pad) {
        _capture = Capture::None;
        _capturedPad = button;
        return;
    }
    Key& heard = _padHeardAs[static_cast<size_t>(pad)][static_cast<size_t>(button)];
    Key key = Key::Count;
    if (down) {
        if (heard != Key::Count) return;
        key = heard = _bindings.GameKeyOfPad(button);
    } else {
        key = std::exchange(heard, Key::Count);
    }
    // An unbound button, or a release whose press was captured, arrives as Key::Count and is
    // dropped there before the observer hears of it.
    QueueKey(key, down, Device::Gamepad, pad);
}

void Input::QueueStick(Vec2 stick, int pad) {
    pad = std::clamp(pad, 0, kMaxPads - 1);
    StickState& state = _sticks[static_cast<size_t>(pad)];
    auto step = [](float v) { return v > 0.5f ? 1 : v < -0.5f ? -1 : 0; };
    // Only a change of step queues anything, and the old arrow is released before the new one is
    // pressed. Going from 0.8 to -0.7 on x moves the step from 1 to -1: Right up, then Left down.
    auto move = [&](int& axis, int next, Key negative, Key positive) {
        if (next == axis) return;
        if (axis < 0) QueueKey(negative, false, Device::Gamepad, pad);
        if (axis > 0) QueueKey(positive, false, Device::Gamepad, pad);
        if (next < 0) QueueKey(negative, true, Device::Gamepad, pad);
        if (next > 0) QueueKey(positive, true, Device::Gamepad, pad);
        axis = next;
    };
    move(state.x, step(stick.x), Key::Left, Key::Right);
    move(state.y, step(stick.y), Key::Down, Key::Up);
}

// Replays the waiting changes on a copy, so a press queued since the last BeginFrame is also seen,
// and released, by ReleaseSource and ReleaseAll.
std::array<Input::Holders, static_cast<size_t>(Key::Count)> Input::PendingHolders() const {
    auto holders = _holders;
    for (const Change& c : _queue) {
        Holders bit = SourceBit(c.from, c.pad);
        Holders& h = holders[Index(c.key)];
        h = c.down ? static_cast<Holders>(h | bit) : static_cast<Holders>(h & ~bit);
    }
    return holders;
}

void Input::ReleaseSource(Device from, int pad) {
    if (from == Device::Pointer) return;
    pad = std::clamp(pad, 0, kMaxPads - 1);
    const Holders bit = SourceBit(from, pad);
    const auto holders = PendingHolders();
    // Not heard by the observer: the release follows from the device going, not from the player.
    for (size_t i = 0; i < N; ++i)
        if (holders[i] & bit) _queue.push_back({static_cast<Key>(i), false, from, pad});
    if (from == Device::Gamepad) {
        _sticks[static_cast<size_t>(pad)] = {};
        // Forgetting what was heard makes a late release of these buttons do nothing.
        _padHeardAs[static_cast<size_t>(pad)].fill(Key::Count);
    } else {
        _keyboardHeardAs.fill(Key::Count);
    }
}

void Input::QueueFocus(bool focused) {
    if (_observer) _observer->OnFocus(focused);
    if (!focused) ReleaseAll();
}

// Clears both copies of the edges but leaves the holders alone, so GetKey still reports a held
// key.
void Input::Consume(Key key) {
    _downFrame[Index(key)] = _downFixed[Index(key)] = false;
    _upFrame[Index(key)] = _upFixed[Index(key)] = false;
}

void Input::QueuePointer(PointerEvent e) {
    if (_observer) _observer->OnPointer(e);
    _pointerQueue.push_back(e);
}

void Input::QueueTap(std::string_view name, Vec2 at) {
    if (_observer) _observer->OnTap(name);
    // Pushed directly, since QueuePointer would report the two events to the observer besides the
    // tap.
    _pointerQueue.push_back({PointerEvent::Type::Down, at});
    _pointerQueue.push_back({PointerEvent::Type::Up, at});
}

void Input::NoteMissedTap(std::string_view name) {
    if (_observer) _observer->OnTap(name);
}

void Input::NoteAxis(Vec2 axis) {
    if (_observer) _observer->OnAxis(axis);
}

bool Input::GetKeyDown(Key key) const { return _inFixed ? _downFixed[Index(key)] : _downFrame[Index(key)]; }

bool Input::GetKeyUp(Key key) const { return _inFixed ? _upFixed[Index(key)] : _upFrame[Index(key)]; }

bool Input::AnyKeyDownOrUp() const {
    // Compared whole (a memcmp), not a key at a time: asked every frame, nearly always no.
    constexpr std::array<bool, N> none{};
    return _inFixed ? _downFixed != none || _upFixed != none : _downFrame != none || _upFrame != none;
}

// Opposite keys cancel, and an arrow with its letter counts once: Left, A and Up give (-1, 1). A
// diagonal is not normalised.
Vec2 Input::KeyboardAxis() const {
    Vec2 a;
    if (GetKey(Key::Left) || GetKey(Key::A)) a.x -= 1;
    if (GetKey(Key::Right) || GetKey(Key::D)) a.x += 1;
    if (GetKey(Key::Up) || GetKey(Key::W)) a.y += 1;
    if (GetKey(Key::Down) || GetKey(Key::S)) a.y -= 1;
    return a;
}

void Input::BeginFrame() {
    for (auto& c : _queue) {
        size_t i = Index(c.key);
        if (c.down) _device = c.from;
        const Holders before = _holders[i], bit = SourceBit(c.from, c.pad);
        const Holders after = c.down ? static_cast<Holders>(before | bit) : static_cast<Holders>(before & ~bit);
        // Edges come from the holders passing through zero. With the keyboard holding a key (1),
        // pad 0 joining makes 3 and the keyboard leaving makes 2, both without an edge; the pad
        // leaving makes 0, an up edge. A press and release within one frame sets both edges
        // although the key ends up not held.
        if (!before && after) {
            _downFrame[i] = true;
            _downFixed[i] = true;
        }
        if (before && !after) {
            _upFrame[i] = true;
            _upFixed[i] = true;
        }
        _holders[i] = after;
    }
    _queue.clear();
    // Runs after the keys, so a pointer press wins over a key press of the same frame.
    for (auto& e : _pointerQueue)
        if (e.type == PointerEvent::Type::Down) _device = Device::Pointer;
    // Replaces the previous frame's events, so those nobody took are lost.
    _pointerFrame = std::move(_pointerQueue);
    _pointerQueue.clear();
}

void Input::EndFixedStep() {
    _downFixed.fill(false);
    _upFixed.fill(false);
}

void Input::EndFrame() {
    _downFrame.fill(false);
    _upFrame.fill(false);
}

// Leaves the list empty, so a second call in the same frame returns nothing.
std::vector<PointerEvent> Input::TakePointerEvents() { return std::exchange(_pointerFrame, {}); }

// Source 0 is the keyboard and source n is pad n - 1, matching SourceBit. A key held by two
// sources gets two releases, and only the last makes the up edge.
void Input::ReleaseAll() {
    const auto holders = PendingHolders();
    for (size_t i = 0; i < N; ++i)
        for (int source = 0; source <= kMaxPads; ++source)
            if (holders[i] & (1u << source))
                _queue.push_back({static_cast<Key>(i), false, source == 0 ? Device::Keyboard : Device::Gamepad,
                                  std::max(0, source - 1)});
    // A stick still deflected counts as centred from here, so its next QueueStick presses the
    // arrow again.
    _sticks = {};
    _keyboardHeardAs.fill(Key::Count);
    for (auto& pad : _padHeardAs) pad.fill(Key::Count);
}

}  // namespace platform
