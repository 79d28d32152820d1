// ConfirmPopup: the game's one modal message box — a title, a message and up to three controls
// (yes, no, close), each with an action of the caller's. Created on demand from the template
// "Popup/ConfirmPopup" in the current scene and reused until that scene is unloaded.
//
//   // A question: yes and no with captions, and a close button.
//   ConfirmPopup::Ask(world, "QUIT GAME", "Are you sure you want to exit this game?",
//                     "YES", [&] { Quit(); }, "NO", nullptr, nullptr);
//   // A notice: one button, centred ("Yes" when the caption is empty), no close button.
//   ConfirmPopup::Notice(world, "Notice", "Video not available now.", "OK", nullptr);
//
// Object names of its controls, for scripts and tests: "buttonYes", "buttonNo", "buttonClose";
// labels "textTitle", "textMessage", "textYes", "textNo".
//
// Guarantees: one confirmation popup at a time — asking while it is open replaces the texts and
// the actions and adds no stack entry; every show is reported to `onShown` (title, message and
// the captions of the buttons shown, left to right). Ordering of a press as in BasePopup: the
// close action, the popup disappears, then the yes or no action. Keys and gamepad: Left/Right
// move the focus between the buttons (on a question it starts on "no"), Enter or Space presses
// the focused one — through the event system's focus where there is one (the game), by itself
// where there is none. Outside "State" the back key is the close control: it runs the close
// action only (the front end's own back key asks to quit, so there it is left alone).
// Assumes: main thread only; the template is registered with the world (the scene builders do).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frontend/BasePopup.h"
#include "platform/ProcessStatics.h"
#include "platform/Ref.h"

namespace platform {
class World;
class GameObject;
}  // namespace platform

class ConfirmPopup : public BasePopup {
public:
    using Action = std::function<void()>;

    // The live popup, active; instantiated from the template first when there is none.
    static ConfirmPopup& Init(platform::World& world);

    // Shows a question with yes, no and close; empty captions read "Yes" and "No".
    static ConfirmPopup& Ask(platform::World& world, const std::string& title, const std::string& message,
                             const std::string& yesCaption, Action yes, const std::string& noCaption, Action no,
                             Action close);
    // Shows a one-button notice without a close button; an empty caption reads "Yes".
    static ConfirmPopup& Notice(platform::World& world, const std::string& title, const std::string& message,
                                const std::string& caption, Action yes);

    // Fills the popup (it is already visible through Init): the yes button always (in the middle
    // when it is alone), the no button when isShowNo, the close button and its holder when isShowClose; stores the three actions.
    void ShowPopup(const std::string& title, const std::string& message, Action callBackYes, Action callBackNo,
                   const std::string& stringYes, const std::string& stringNo, Action callBackClose, bool isShowClose,
                   bool isShowNo);
    void ShowPopupYesNoWithClose(const std::string& title, const std::string& message, Action callBackYes,
                                 Action callBackNo, const std::string& stringYes, const std::string& stringNo,
                                 Action callBackClose);

    // The captions of the yes and no buttons now shown, left to right.
    std::vector<std::string> ShownCaptions() const;
    // The button the keys would press now (null when none is shown).
    platform::Button* FocusedButton() const;

    platform::Ref<platform::Text> textTitle, textMessage;
    // The amber frame drawn round the focused button (optional).
    platform::Ref<platform::GameObject> focusFrame;

    // Told of every show (the app writes it into the trace).
    static inline std::function<void(const std::string& title, const std::string& message,
                                     const std::vector<std::string>& buttons)>
        onShown;
    static inline const bool _resetOnShown = platform::ProcessStatics::Register("ConfirmPopup::onShown", onShown);

    void Update() override;
    void OnDestroy() override;

private:
    std::vector<platform::Button*> FocusRing() const;
    void PlaceFocusFrame();
    // Outside "State", with an event system: whether the back key should close this popup.
    bool BackKeyCloses() const;

    static inline platform::Ref<ConfirmPopup> _instance;
    static inline const bool _resetInstance = platform::ProcessStatics::Register("ConfirmPopup::_instance", _instance);
    // Index into the focus ring.
    int _focus = 0;
    // Where the template puts the yes button beside the no button.
    std::optional<float> _yesPairX;
};
