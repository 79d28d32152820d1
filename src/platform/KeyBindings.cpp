/*
 * Translates pressed keys and pad buttons into the few keys the game listens for, and changes
 * which of them does what. The two arrays, indexed by action, are the state: binding writes them,
 * and the lookups search them from key back to action, then answer with that action's fixed key.
 * ActionOf stops at the first match, so it relies on binding to keep a key under one action.
 */
#include "platform/KeyBindings.h"

#include <utility>

#include "platform/Input.h"

namespace platform {

// The values must stand in the order of KeyAction and PadAction, since the enum value is the
// index.
KeyBindings::KeyBindings()
    : keys{Key::Up, Key::Down, Key::Left, Key::Right, Key::Space, Key::P, Key::Escape},
      pad{PadButton::A, PadButton::B} {}

// From the defaults, Bind(Fire, Key::P) leaves Pause on Space and returns Pause. An empty result
// means no other action changed: the key was free, already this action's own, or refused.
std::optional<KeyAction> KeyBindings::Bind(KeyAction action, Key key) {
    if (key == Key::Count || key == Key::F11 || action == KeyAction::Count) return std::nullopt;
    Key& mine = keys[static_cast<size_t>(action)];
    std::optional<KeyAction> other = ActionOf(key);
    // `mine` refers into the array, so the old key must be handed over before it is overwritten.
    if (other && *other != action) keys[static_cast<size_t>(*other)] = mine;
    mine = key;
    return other == action ? std::nullopt : other;
}

std::optional<PadAction> KeyBindings::BindPad(PadAction action, PadButton button) {
    if (button == PadButton::Count || action == PadAction::Count) return std::nullopt;
    PadButton& mine = pad[static_cast<size_t>(action)];
    std::optional<PadAction> other;
    for (size_t i = 0; i < kPadActions; ++i)
        if (pad[i] == button && i != static_cast<size_t>(action)) other = static_cast<PadAction>(i);
    if (other) pad[static_cast<size_t>(*other)] = mine;
    mine = button;
    return other;
}

std::optional<KeyAction> KeyBindings::ActionOf(Key key) const {
    for (size_t i = 0; i < kKeyActions; ++i)
        if (keys[i] == key) return static_cast<KeyAction>(i);
    return std::nullopt;
}

Key KeyBindings::GameKey(KeyAction action) {
    switch (action) {
        case KeyAction::DriveUp: return Key::Up;
        case KeyAction::DriveDown: return Key::Down;
        case KeyAction::DriveLeft: return Key::Left;
        case KeyAction::DriveRight: return Key::Right;
        case KeyAction::Fire: return Key::Space;
        case KeyAction::Pause: return Key::P;
        case KeyAction::Back: return Key::Escape;
        case KeyAction::Count: break;
    }
    return Key::Count;
}

Key KeyBindings::GameKeyOf(Key key, bool play) const {
    const bool menuKey = key == Key::Up || key == Key::Down || key == Key::Left || key == Key::Right ||
                         key == Key::Enter || key == Key::Escape;
    if (!play && menuKey) return key;
    // With DriveUp moved to W, W is heard as Up, while the Up key, now without an action, ends as
    // Count in play.
    if (auto action = ActionOf(key)) return GameKey(*action);
    // The second set of drive keys, the menus' press and fullscreen stay while nothing takes them.
    switch (key) {
        case Key::W:
        case Key::A:
        case Key::S:
        case Key::D:
        case Key::Enter:
        case Key::F11: return key;
        default: return Key::Count;
    }
}

Key KeyBindings::GameKeyOfPad(PadButton button) const {
    // Bindings come before the fixed meanings, so A is heard as Enter only when neither Fire nor
    // Back is on it.
    if (button == PadButtonOf(PadAction::Fire)) return Key::Space;
    if (button == PadButtonOf(PadAction::Back)) return Key::Escape;
    switch (button) {
        case PadButton::A:
        case PadButton::Start: return Key::Enter;
        case PadButton::Back: return Key::Escape;
        case PadButton::DPadUp: return Key::Up;
        case PadButton::DPadDown: return Key::Down;
        case PadButton::DPadLeft: return Key::Left;
        case PadButton::DPadRight: return Key::Right;
        default: return Key::Count;
    }
}

std::string KeyBindings::DisplayName(Key key) {
    switch (key) {
        case Key::Escape: return "Esc";
        case Key::LeftShift: return "L-Shift";
        case Key::RightShift: return "R-Shift";
        case Key::LeftCtrl: return "L-Ctrl";
        case Key::RightCtrl: return "R-Ctrl";
        case Key::LeftAlt: return "L-Alt";
        case Key::RightAlt: return "R-Alt";
        default: break;
    }
    std::string name(KeyName(key));
    // Only a four-character name is shortened: "Num7" would become "7".
    if (name.size() == 4 && name.starts_with("Num")) return name.substr(3);
    return name;
}

std::string KeyBindings::DisplayName(PadButton button) { return std::string(PadButtonName(button)); }

}  // namespace platform
