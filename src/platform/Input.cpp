/*
 * Turns queued key and pointer changes into per-frame state. Changes collect in queues until
 * BeginFrame applies them in arrival order, setting held flags and two sets of edges, one for the
 * frame and one for physics steps. EndFrame and EndFixedStep each clear only their own set, so an
 * edge outlives a frame that ran no step.
 */
#include "platform/Input.h"

#include <utility>

namespace platform {

namespace {
constexpr std::pair<std::string_view, Key> kNames[] = {
    {"Space", Key::Space}, {"Escape", Key::Escape}, {"Up", Key::Up},       {"Down", Key::Down},
    {"Left", Key::Left},   {"Right", Key::Right},   {"W", Key::W},         {"A", Key::A},
    {"S", Key::S},         {"D", Key::D},           {"Enter", Key::Enter}, {"F11", Key::F11},
};
}  // namespace

// Matching is exact, so "space" in lower case gives nullopt.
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

void Input::QueueKey(Key key, bool down) {
    if (_observer) _observer->OnKey(key, down);
    _queue.push_back({key, down});
}

void Input::QueuePointer(PointerEvent e) {
    if (_observer) _observer->OnPointer(e);
    _pointerQueue.push_back(e);
}

// Both events reach the UI in the same frame, as pointer 0.
void Input::QueueTap(std::string_view name, Vec2 at) {
    if (_observer) _observer->OnTap(name);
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

// Opposite keys cancel out, while Left and A together still count once. A diagonal gives 1 on both
// axes and is not normalised.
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
        // Comparing with the held state drops repeats: down, down, up in one frame sets one down
        // edge and one up edge, and leaves the key not held.
        if (c.down && !_held[i]) {
            _downFrame[i] = true;
            _downFixed[i] = true;
        }
        if (!c.down && _held[i]) {
            _upFrame[i] = true;
            _upFixed[i] = true;
        }
        _held[i] = c.down;
    }
    _queue.clear();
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

std::vector<PointerEvent> Input::TakePointerEvents() { return std::exchange(_pointerFrame, {}); }

// The releases pass through the queue, so GetKey stays true until the next BeginFrame, which then
// sets the up edges.
void Input::ReleaseAll() {
    for (size_t i = 0; i < N; ++i)
        if (_held[i]) _queue.push_back({static_cast<Key>(i), false});
}

}  // namespace platform
