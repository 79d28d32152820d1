/*
 * Turns presses and releases into paired callbacks; _held changes before each one runs, so a
 * repeated call does nothing.
 */
#include "platform/ui/UI.h"

namespace platform {

void HoldButton::Press() {
    if (_held || !interactable || !IsActiveAndEnabled()) return;
    _held = true;
    if (onPress) onPress();
}

void HoldButton::Release() {
    if (!_held) return;
    _held = false;
    if (onRelease) onRelease();
}

void HoldButton::Update() {
    if (_held && onHold) onHold();
}

}  // namespace platform
