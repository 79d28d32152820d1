/*
 * Runs the start screen by switching one canvas group's alpha and input flags together. Start
 * wires the buttons and then branches on Context::IsInit: the first opening initialises the
 * context and leaves the banner to a delayed coroutine, while later ones hide the overlay
 * immediately. Update routes keys to the same handlers as the buttons, and leaving goes through a
 * confirmation popup before Quit chooses the way out.
 */
#include "frontend/StartScreenController.h"

#include "ads/AdController.h"
#include "frontend/BasePopup.h"
#include "frontend/ConfirmPopup.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "platform/services/IOsBridge.h"
#include "platform/ui/UI.h"
#include "settings/Context.h"
#include "settings/DataManager.h"

void StartScreenController::Awake() {
    if (auto* os = world().Service<platform::IOsBridge>()) {
        os->SetTargetFrameRate(kTargetFrameRate);
        os->SetScreenSleep(false);
    }
    world().SetTimeScale(1);
}

void StartScreenController::Start() {
    // The listeners hold a Ref and resolve it at each call, so one that outlives this component
    // does nothing.
    platform::Ref<StartScreenController> self(this);
    if (auto* b = buttonStart.Get())
        b->AddListener([self] {
            if (auto* s = self.Get()) s->OnClickPlay();
        });
    if (auto* b = buttonQuit.Get())
        b->AddListener([self] {
            if (auto* s = self.Get()) s->OnClickQuit();
        });
    if (Context::IsInit) {
        OnClickPlay();
        AdController::Instance(world()).ShowBanner();
    } else {
        Context::Init(world());
        StartCoroutine(BannerSequence());
    }
}

platform::Co StartScreenController::BannerSequence() {
    co_await platform::WaitForSecondsRealtime(kBannerDelay);
    auto& ads = AdController::Instance(world());
    if (DataManager::IsFirstTimePlay()) {
        platform::LogInfo("First Time Play");
        ads.ShowBanner();
        DataManager::SetIsFirstTimePlay(false);
    } else {
        float r = world().Rng().Range(0.0f, 1.0f);
        // The settings are fractions of 1, and both rolls must pass: 0.5 and 0.4 open the panel in
        // about 0.2 of the runs. At 0 this strict comparison cannot pass, and the second roll is
        // not drawn.
        if (r < DataManager::PercentShowStart()) {
            float r2 = world().Rng().Range(0.0f, 1.0f);
            if (r2 <= DataManager::PercentShowCross())
                if (auto* panel = panelPromotion.Get()) panel->SetActive(true);
        }
        ads.ShowBanner();
    }
}

// A missing group counts as not shown, which also disables the Start keys in Update.
bool StartScreenController::IsOverlayShown() const {
    auto* group = canvasGroup.Get();
    return group && group->alpha > 0 && group->blocksRaycasts;
}

void StartScreenController::OnClickPlay() {
    if (auto* group = canvasGroup.Get()) {
        group->alpha = 0;
        group->interactable = false;
        group->blocksRaycasts = false;
    }
}

void StartScreenController::SetActive() {
    if (auto* group = canvasGroup.Get()) {
        group->alpha = 1;
        group->interactable = true;
        group->blocksRaycasts = true;
    }
}

void StartScreenController::Update() {
    auto& input = world().InputState();
    // Tested before the overlay check, so it works with the overlay hidden; the return keeps Enter
    // pressed in the same frame from also starting play.
    if (input.GetKeyDown(platform::Key::Escape)) {
        OnClickQuit();
        return;
    }
    // Keys alone: Enter (the gamepad's Start) or Space (its A) presses Start while nothing
    // else is asking.
    if (IsOverlayShown() && !BasePopup::CurrentPopup() &&
        (input.GetKeyDown(platform::Key::Enter) || input.GetKeyDown(platform::Key::Space)))
        OnClickPlay();
}

void StartScreenController::OnClickQuit() {
    platform::Ref<StartScreenController> self(this);
    ConfirmPopup::Init(world()).ShowPopupYesNoWithClose(
        "QUIT GAME", "Are you sure you want to exit this game?",
        [self] {
            if (auto* s = self.Get()) s->Quit();
        },
        nullptr, "YES", "NO", nullptr);
}

void StartScreenController::Quit() {
    auto* os = world().Service<platform::IOsBridge>();
    // Captures the bridge pointer and not this, so it does not depend on the component still
    // existing when the ad controller calls it.
    auto quit = [os] {
        if (os)
            os->Quit();
        else
            platform::LogWarning("Quit asked, but there is no OS bridge to end the game");
    };
    if (!DataManager::ShowAdQuit()) return quit();
    AdController::Instance(world()).ShowInterstitial(quit);
}
