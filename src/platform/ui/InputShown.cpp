#include "platform/ui/InputShown.h"

#include "platform/GameObject.h"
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
    group->alpha = held || world().InputState().LastDevice() == Device::Pointer ? 1.0f : 0.0f;
}

void ControlsHint::LateUpdate() {
    auto* text = gameObject().GetComponent<Text>();
    if (!text) return;
    switch (world().InputState().LastDevice()) {
        case Device::Gamepad: text->text = gamepadText; break;
        case Device::Keyboard: text->text = keyboardText; break;
        case Device::Pointer: text->text = pointerText.empty() ? keyboardText : pointerText; break;
    }
}

}  // namespace platform
