#include "platform/GameObject.h"
#include "platform/ui/UI.h"
#include "platform/ui/UiWalk.h"

namespace platform {

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && ui::GroupsAllowInteraction(gameObject());
}

bool Button::IsFocusable() const {
    if (skipFocus || !IsActiveAndEnabled() || !ui::GroupsAllowInteraction(gameObject())) return false;
    return interactable || static_cast<bool>(onRefused);
}

void Button::Press() {
    if (IsInteractable()) {
        Click();
        return;
    }
    if (IsActiveAndEnabled() && onRefused) {
        auto refused = onRefused;
        refused();
    }
}

void Button::Click() {
    if (!IsInteractable()) return;
    // A listener may change the listeners (or load a scene): run the ones present at the click.
    auto listeners = _listeners;
    for (auto& fn : listeners)
        if (fn) fn();
}

}  // namespace platform
