#include "frontend/BasePopup.h"

#include "platform/GameObject.h"
#include "platform/ui/UI.h"

namespace {
// A copy runs, so that an action replacing the popup's actions does not destroy itself mid-call.
void Run(const std::function<void()>& action) {
    if (!action) return;
    auto copy = action;
    copy();
}
}  // namespace

BasePopup* BasePopup::CurrentPopup() { return StackPopup.empty() ? nullptr : StackPopup.back().Get(); }

void BasePopup::CloseCurrentPopup() {
    if (StackPopup.empty()) return;
    platform::Ref<BasePopup> top = StackPopup.back();
    StackPopup.pop_back();
    if (auto* popup = top.Get()) popup->Hide();
    while (!StackPopup.empty()) {
        platform::Ref<BasePopup> next = StackPopup.back();
        StackPopup.pop_back();
        if (auto* popup = next.Get()) {
            // Becoming active pushes it back on top.
            popup->Show();
            return;
        }
    }
}

void BasePopup::Show() { gameObject().SetActive(true); }

void BasePopup::Hide() {
    Run(callBackClose);
    gameObject().SetActive(false);
    if (auto* yes = buttonYes.Get()) yes->gameObject().SetActive(false);
    if (auto* no = buttonNo.Get()) no->gameObject().SetActive(false);
}

void BasePopup::OnClickYes() {
    auto action = callBackYes;
    CloseCurrentPopup();
    Run(action);
}

void BasePopup::OnClickNo() {
    auto action = callBackNo;
    CloseCurrentPopup();
    Run(action);
}

void BasePopup::OnClickClose() { CloseCurrentPopup(); }

void BasePopup::Awake() {
    platform::Ref<BasePopup> self(this);
    auto wire = [&](platform::Button* button, void (BasePopup::*operation)()) {
        if (!button) return;
        button->AddListener([self, operation] {
            if (auto* popup = self.Get()) (popup->*operation)();
        });
    };
    wire(buttonClose.Get(), &BasePopup::OnClickClose);
    wire(buttonYes.Get(), &BasePopup::OnClickYes);
    wire(buttonNo.Get(), &BasePopup::OnClickNo);
}

void BasePopup::OnEnable() {
    BasePopup* current = CurrentPopup();
    // A popup already hidden underneath is not hidden again: its close action ran when it went.
    if (current == this) return;  // hidden without being closed: still on top
    if (current && current->gameObject().activeSelf()) current->Hide();
    StackPopup.emplace_back(this);
}
