/*
 * Two components turn the last used input device into what the screen shows. One writes the alpha
 * of its canvas group; the other picks a template for the device, fills it from the current key
 * bindings and writes the result to its Text. The templates stay untouched in their fields, so
 * each late update can fill them afresh after a rebinding.
 */
#include "platform/ui/InputShown.h"

#include <cctype>
#include <optional>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"

namespace platform {

void PointerOnlyGroup::LateUpdate() {
    auto* group = gameObject().GetComponent<CanvasGroup>();
    if (!group) return;
    // A control still held by a pointer stays in sight, whatever key was pressed meanwhile.
    auto* events = world().Service<EventSystem>();
    const bool held = events && events->PointerHoldsWithin(gameObject());
    // The || binds tighter than ?:, so either condition alone gives full alpha. The value is
    // rewritten on each run, so an alpha set elsewhere on this group does not last.
    group->alpha = held || world().InputState().LastDevice() == Device::Pointer ? 1.0f : 0.0f;
}

void ControlsHint::LateUpdate() {
    auto* text = gameObject().GetComponent<Text>();
    if (!text) return;
    const Input& input = world().InputState();
    switch (input.LastDevice()) {
        case Device::Gamepad: text->text = Fill(gamepadText, input.Bindings()); break;
        case Device::Keyboard: text->text = Fill(keyboardText, input.Bindings()); break;
        case Device::Pointer:
            text->text = Fill(pointerText.empty() ? keyboardText : pointerText, input.Bindings());
            break;
    }
}

std::string ControlsHint::Fill(std::string_view text, const KeyBindings& b) {
    if (text.find('{') == std::string_view::npos) return std::string(text);
    auto drive = [&] {
        const bool arrows = b.KeyOf(KeyAction::DriveUp) == Key::Up && b.KeyOf(KeyAction::DriveDown) == Key::Down &&
                            b.KeyOf(KeyAction::DriveLeft) == Key::Left && b.KeyOf(KeyAction::DriveRight) == Key::Right;
        if (arrows) {
            // The arrows hold all four directions here; a single letter with an action of its own
            // is enough to drop WASD from the hint.
            for (Key k : {Key::W, Key::A, Key::S, Key::D})
                if (b.ActionOf(k)) return std::string("Arrows");
            return std::string("Arrows/WASD");
        }
        std::string out;
        for (KeyAction a : {KeyAction::DriveUp, KeyAction::DriveDown, KeyAction::DriveLeft, KeyAction::DriveRight}) {
            if (!out.empty()) out += '/';
            out += KeyBindings::DisplayName(b.KeyOf(a));
        }
        return out;
    };
    auto value = [&](std::string_view name) -> std::optional<std::string> {
        if (name == "drive") return drive();
        if (name == "fire") return KeyBindings::DisplayName(b.KeyOf(KeyAction::Fire));
        if (name == "pause") return KeyBindings::DisplayName(b.KeyOf(KeyAction::Pause));
        if (name == "back") return KeyBindings::DisplayName(b.KeyOf(KeyAction::Back));
        if (name == "padfire") return KeyBindings::DisplayName(b.PadButtonOf(PadAction::Fire));
        if (name == "padback") return KeyBindings::DisplayName(b.PadButtonOf(PadAction::Back));
        return std::nullopt;
    };
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        // With no '{' left, close takes npos as well, so one test covers both a missing and an
        // unclosed brace; the rest is then copied as written.
        size_t open = text.find('{', at), close = open == std::string_view::npos ? open : text.find('}', open);
        if (close == std::string_view::npos) break;
        out.append(text.substr(at, open - at));
        std::string name(text.substr(open + 1, close - open - 1));
        // Only the first letter decides: {FIRE} and {Fire} both give the whole name in capitals.
        const bool capitals = !name.empty() && std::isupper(static_cast<unsigned char>(name[0]));
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (auto v = value(lower)) {
            if (capitals)
                for (char& c : *v) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            out += *v;
        } else {
            // An unknown name, or an empty {}, keeps its braces.
            out.append(text.substr(open, close - open + 1));
        }
        at = close + 1;
    }
    out.append(text.substr(at));
    return out;
}

}  // namespace platform
