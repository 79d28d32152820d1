// What the screen shows of the input in use: touch controls that step aside while keys or a
// gamepad drive the game, and a hint that names the keys or the pad's buttons.
//
// Guarantees: both follow Input::LastDevice from their LateUpdate, so a change of device shows
// in the frame that saw it; touch controls that a pointer still holds stay shown. A hidden PointerOnlyGroup keeps taking touches (its group's alpha
// is 0, nothing else changes), so the first touch on it works and brings it back.
// The hint follows the bindings: its texts name the keys through placeholders ({drive}, {fire},
// {pause}, {back}, {padfire}, {padback}; in capitals, {FIRE}, ..., the names in capitals), filled
// from the world's Input::Bindings each frame; this is the one place hints are made.
// Assumes: PointerOnlyGroup's object carries a CanvasGroup; ControlsHint's carries a Text.
#pragma once

#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/KeyBindings.h"

namespace platform {

class PointerOnlyGroup : public Component {
public:
    void Start() override { LateUpdate(); }
    void LateUpdate() override;
};

class ControlsHint : public Component {
public:
    std::string keyboardText;
    std::string gamepadText;
    // Shown while the pointer was used last; empty: the keyboard's text.
    std::string pointerText;
    void Start() override { LateUpdate(); }
    void LateUpdate() override;

    // The text with its placeholders filled: {drive} is "Arrows/WASD" with the default keys,
    // "Arrows" once a letter of WASD is bound elsewhere, else the four keys ("I/K/J/L").
    static std::string Fill(std::string_view text, const KeyBindings& bindings);
};

}  // namespace platform
