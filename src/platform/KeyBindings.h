// KeyBindings: which keyboard key drives, fires, pauses and goes back, and which pad buttons fire
// and go back; and what the game hears when a key is pressed.
//
// Guarantees: no key is bound to two actions and no pad button to both of its actions — binding
// one that is taken swaps the two (the other action takes the old key). The defaults are the
// keys the game always had (arrows, Space, P, Escape; the pad's A and B), and with them every
// key is heard as itself. A key no action has is heard as itself when it is one of WASD, Enter
// or F11, and otherwise not at all. In a menu the arrows, Enter and Escape are heard as
// themselves whatever they are bound to, so the menus keep them.
// Headless-safe: plain data.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace platform {

enum class Key;
enum class PadButton;

// The actions of play a key is bound to; each is heard as one key of the game (GameKey).
enum class KeyAction { DriveUp, DriveDown, DriveLeft, DriveRight, Fire, Pause, Back, Count };
// The pad's bindable buttons.
enum class PadAction { Fire, Back, Count };

inline constexpr size_t kKeyActions = static_cast<size_t>(KeyAction::Count);
inline constexpr size_t kPadActions = static_cast<size_t>(PadAction::Count);

struct KeyBindings {
    KeyBindings();
    std::array<Key, kKeyActions> keys;
    std::array<PadButton, kPadActions> pad;

    // Binds the action to the key; the action that had the key (if any) takes this one's old
    // key and is returned. F11 (fullscreen) and Key::Count are refused (nothing changes).
    std::optional<KeyAction> Bind(KeyAction action, Key key);
    std::optional<PadAction> BindPad(PadAction action, PadButton button);
    std::optional<KeyAction> ActionOf(Key key) const;
    Key KeyOf(KeyAction action) const { return keys[static_cast<size_t>(action)]; }
    PadButton PadButtonOf(PadAction action) const { return pad[static_cast<size_t>(action)]; }

    // The key of the game an action is heard as: the arrows, Space, P and Escape.
    static Key GameKey(KeyAction action);
    // What the game hears of a keyboard key (Key::Count: nothing); `play`: the screen is in play.
    Key GameKeyOf(Key key, bool play) const;
    // What the game hears of a pad button: the fire button is Space, the back button Escape,
    // Back Escape, Start Enter, the D-pad the arrows, A (not fire) Enter; others nothing.
    Key GameKeyOfPad(PadButton button) const;

    // The name of a key as the hints and the settings show it ("Space", "Esc", "Up", "W").
    static std::string DisplayName(Key key);
    static std::string DisplayName(PadButton button);

    bool operator==(const KeyBindings&) const = default;
};

}  // namespace platform
