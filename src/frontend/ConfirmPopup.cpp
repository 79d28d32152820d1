/*
 * Keeps one message box alive and refills it for each request. Ask and Notice both go through
 * Init, which finds or builds the popup and activates it, then through ShowPopup, which overwrites
 * the texts, the actions and the choice of visible buttons. The focus is worked out on demand:
 * FocusRing lists the yes and no buttons that are active, and FocusedButton picks one of them, so
 * visibility has to be set before anything asks for the focus. Update reads the keys and does the
 * full key handling only when the world has no event system.
 */
#include "frontend/ConfirmPopup.h"

#include <algorithm>

#include "frontend/GameResourceConfig.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"

ConfirmPopup& ConfirmPopup::Init(platform::World& world) {
    if (!_instance) {
        platform::GameObject* made = world.Instantiate(GameResourceConfig::CONFIRM_POPUP_PATH);
        ConfirmPopup* popup = made ? made->GetComponentInChildren<ConfirmPopup>() : nullptr;
        if (!popup) {
            // A missing template is a build fault; a bare popup keeps every caller's flow going.
            platform::LogError("No confirmation popup template at " +
                               std::string(GameResourceConfig::CONFIRM_POPUP_PATH));
            // A template that was instantiated but lacks the component keeps its object and gets
            // the component added; a new object is made only when nothing was instantiated. The
            // button and text references of such a popup stay empty, which is why later code tests
            // each one.
            if (!made) made = world.CreateObject("ConfirmPopup");
            popup = made->AddComponent<ConfirmPopup>();
        }
        _instance = popup;
    }
    // Needed on reuse as well, because Hide deactivated the popup after its last answer.
    _instance->gameObject().SetActive(true);
    return *_instance;
}

ConfirmPopup& ConfirmPopup::Ask(platform::World& world, const std::string& title, const std::string& message,
                                const std::string& yesCaption, Action yes, const std::string& noCaption, Action no,
                                Action close) {
    auto& popup = Init(world);
    // ShowPopup takes both actions first and then both captions, unlike Ask, which pairs them. The
    // arguments share types, so a swapped pair would still compile.
    popup.ShowPopupYesNoWithClose(title, message, std::move(yes), std::move(no), yesCaption, noCaption,
                                  std::move(close));
    return popup;
}

ConfirmPopup& ConfirmPopup::Notice(platform::World& world, const std::string& title, const std::string& message,
                                   const std::string& caption, Action yes) {
    auto& popup = Init(world);
    // The null no and close actions overwrite those of an earlier question. Without that, pressing
    // the notice's button would also run the old close action.
    popup.ShowPopup(title, message, std::move(yes), nullptr, caption, "", nullptr, false, false);
    return popup;
}

void ConfirmPopup::ShowPopup(const std::string& title, const std::string& message, Action callBackYes,
                             Action callBackNo, const std::string& stringYes, const std::string& stringNo,
                             Action callBackClose, bool isShowClose, bool isShowNo) {
    if (auto* yes = buttonYes.Get()) {
        yes->gameObject().SetActive(true);
        // The template lays out a pair; a lone button sits in the middle.
        if (auto* rect = yes->gameObject().GetComponent<platform::RectTransform>()) {
            // Recorded once, before the first write below can change it. With a template x of
            // -120, a notice moves the button to 0 and the next question restores -120; reading it
            // again each time would pick up the 0.
            if (!_yesPairX) _yesPairX = rect->anchoredPosition.x;
            rect->anchoredPosition.x = isShowNo ? *_yesPairX : 0;
        }
    }
    if (auto* no = buttonNo.Get()) no->gameObject().SetActive(isShowNo);
    if (auto* close = buttonClose.Get()) {
        close->gameObject().SetActive(isShowClose);
        // A close button placed directly under the popup has the popup itself as parent, and
        // hiding that would hide the whole box.
        if (auto* holder = close->transform().Parent(); holder && holder != &transform())
            holder->gameObject().SetActive(isShowClose);
    }
    // The parameters shadow the fields of the same name, so the this-> is required.
    this->callBackYes = std::move(callBackYes);
    this->callBackNo = std::move(callBackNo);
    this->callBackClose = std::move(callBackClose);
    if (auto* t = textTitle.Get()) t->text = title;
    if (auto* t = textMessage.Get()) t->text = message;
    if (auto* t = textYes.Get()) t->text = stringYes.empty() ? "Yes" : stringYes;
    if (auto* t = textNo.Get()) t->text = stringNo.empty() ? "No" : stringNo;
    // A question starts on the answer that changes nothing; a notice on its one button.
    _focus = isShowNo ? static_cast<int>(FocusRing().size()) - 1 : 0;
    if (auto* close = buttonClose.Get()) close->isBack = BackKeyCloses();
    if (auto* events = world().Service<platform::EventSystem>()) {
        // The flag is written on each shown button, not just set on one, so a preference left
        // there by the previous show is cleared.
        for (auto* b : FocusRing()) b->preferFocus = b == FocusedButton();
        events->SetFocus(FocusedButton());
    }
    PlaceFocusFrame();
    // Comes last because ShownCaptions reads the labels and active flags set above.
    if (onShown) onShown(title, message, ShownCaptions());
}

void ConfirmPopup::ShowPopupYesNoWithClose(const std::string& title, const std::string& message, Action callBackYes,
                                           Action callBackNo, const std::string& stringYes, const std::string& stringNo,
                                           Action callBackClose) {
    ShowPopup(title, message, std::move(callBackYes), std::move(callBackNo), stringYes, stringNo,
              std::move(callBackClose), true, true);
}

// Reads the labels, so an empty caption is reported as the word that replaced it.
std::vector<std::string> ConfirmPopup::ShownCaptions() const {
    std::vector<std::string> captions;
    if (auto* yes = buttonYes.Get(); yes && yes->gameObject().activeSelf())
        captions.push_back(textYes ? textYes->text : "Yes");
    if (auto* no = buttonNo.Get(); no && no->gameObject().activeSelf())
        captions.push_back(textNo ? textNo->text : "No");
    return captions;
}

// Yes comes before no, so on a question they are index 0 and 1. The close button is left out, and
// the arrow keys never reach it.
std::vector<platform::Button*> ConfirmPopup::FocusRing() const {
    std::vector<platform::Button*> ring;
    for (auto* b : {buttonYes.Get(), buttonNo.Get()})
        if (b && b->gameObject().activeSelf()) ring.push_back(b);
    return ring;
}

bool ConfirmPopup::BackKeyCloses() const { return world().ActiveScene() != "State"; }

platform::Button* ConfirmPopup::FocusedButton() const {
    auto ring = FocusRing();
    if (ring.empty()) return nullptr;
    // A focus outside this popup's ring is ignored, and the choice falls back to _focus.
    if (auto* events = world().Service<platform::EventSystem>())
        if (auto* focused = events->Focused(); focused && std::find(ring.begin(), ring.end(), focused) != ring.end())
            return focused;
    // A leftover index of 1 with a single button gives 0. The empty check above must stay, since
    // it keeps the upper bound from dropping below the lower one.
    return ring[static_cast<size_t>(std::clamp(_focus, 0, static_cast<int>(ring.size()) - 1))];
}

void ConfirmPopup::PlaceFocusFrame() {
    auto* frame = focusFrame.Get();
    if (!frame) return;
    // The event system draws its own frame round the focus.
    if (world().Service<platform::EventSystem>()) {
        frame->SetActive(false);
        return;
    }
    auto* focused = FocusedButton();
    frame->SetActive(focused != nullptr);
    if (focused) frame->transform().SetParent(&focused->transform(), false);
}

void ConfirmPopup::Update() {
    auto& input = world().InputState();
    using platform::Key;
    if (world().Service<platform::EventSystem>()) {
        // The event system moved and pressed the focus already; a back key it left (no close
        // button shown, as on a notice) closes the popup here outside "State".
        if (input.GetKeyDown(Key::Escape) && BackKeyCloses() && CurrentPopup() == this) {
            // Consumed before the close action runs, so this press is already used up when the
            // action does its work.
            input.Consume(Key::Escape);
            OnClickClose();
        }
        return;
    }
    int ring = static_cast<int>(FocusRing().size());
    if (ring == 0) return;
    bool left = input.GetKeyDown(Key::Left) || input.GetKeyDown(Key::A) || input.GetKeyDown(Key::Up);
    bool right = input.GetKeyDown(Key::Right) || input.GetKeyDown(Key::D) || input.GetKeyDown(Key::Down);
    if (left || right) {
        // The focus stops at the ends and does not wrap: with two buttons, Right on index 1 stays
        // on 1.
        _focus = std::clamp(_focus + (right ? 1 : -1), 0, ring - 1);
        PlaceFocusFrame();
    }
    if (input.GetKeyDown(Key::Enter) || input.GetKeyDown(Key::Space)) {
        // Looked up after the move, so an arrow and Enter in the same frame press the newly
        // focused button.
        if (auto* b = FocusedButton()) b->Click();
    }
}

void ConfirmPopup::OnDestroy() {
    // Only the registered popup clears the reference; the next Init then builds a new one.
    if (_instance.Get() == this) _instance = nullptr;
}
