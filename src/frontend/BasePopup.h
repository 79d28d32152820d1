// BasePopup: the base of every modal popup, with the process-wide stack of open popups, so that
// closing the top one brings back the one underneath.
//
// Guarantees:
// - becoming active hides the popup on top (if another, and still shown; its close action runs,
//   it stays in the stack underneath) and pushes this one;
// - a press on yes (or no) runs, in this order: the popup's close action, the popup disappears,
//   the yes (or no) action; the close button runs only the close action;
// - actions are copied before they run, so an action may ask for a popup again (replacing the
//   actions of this one) without cutting itself short;
// - stack entries whose popup was destroyed with its scene are skipped.
// Assumes: main thread only; the buttons are set by the template before the popup wakes.
#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/ProcessStatics.h"
#include "platform/Ref.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

class BasePopup : public platform::Component {
public:
    // Open popups, top = current; lives for the whole process.
    static inline std::vector<platform::Ref<BasePopup>> StackPopup;
    static inline const bool _resetStackPopup = platform::ProcessStatics::Register("BasePopup::StackPopup", StackPopup);
    // The top of the stack, or null when it is empty (or its top was destroyed).
    static BasePopup* CurrentPopup();
    // Pops the top popup and hides it, then shows the next live one underneath (see above).
    static void CloseCurrentPopup();

    platform::Ref<platform::Button> buttonClose, buttonYes, buttonNo;
    platform::Ref<platform::Text> textYes, textNo;
    std::function<void()> callBackClose, callBackYes, callBackNo;

    // Activates the popup's object.
    void Show();
    // Runs the close action (if set), deactivates the popup, then its yes and no buttons.
    void Hide();
    void OnClickYes();
    void OnClickNo();
    void OnClickClose();

    // Wires the buttons; done on waking rather than at the first frame, so a popup shown and
    // tapped within one frame still answers.
    void Awake() override;
    void OnEnable() override;
};
