// StartScreenController: the start screen, an overlay (canvas group) over the stage picker of
// "State", and leaving the game.
//
// First opening in a process: the overlay stays up, Context::Init runs, and 0.3 s of real time
// later the banner sequence: on the very first run "First Time Play" is logged, the banner shown
// and the first-play flag cleared; on later runs a roll against PercentShowStart and then
// PercentShowCross may activate the promotion panel, and the banner shows. Later openings hide
// the overlay at once and show the banner. Start hides the overlay (also Enter or Space while it
// is up and no popup is open). The back key (Escape, the gamepad's Back), anywhere in the scene,
// asks "QUIT GAME"; YES quits — through a paced interstitial when ShowAdQuit — and NO or close
// change nothing.
// Assumes: main thread; the OS bridge may be absent (quitting then only logs).
#pragma once

#include "platform/Component.h"
#include "platform/Coroutine.h"
#include "platform/Ref.h"

namespace platform {
class Button;
class CanvasGroup;
class GameObject;
}  // namespace platform

class StartScreenController : public platform::Component {
public:
    static constexpr float kBannerDelay = 0.3f;
    static constexpr int kTargetFrameRate = 300;

    platform::Ref<platform::Button> buttonStart;
    platform::Ref<platform::Button> buttonQuit;
    platform::Ref<platform::CanvasGroup> canvasGroup;
    platform::Ref<platform::GameObject> panelPromotion;

    // Hides the overlay.
    void OnClickPlay();
    // Shows the overlay again.
    void SetActive();
    // Asks for confirmation to leave.
    void OnClickQuit();
    // Leaves the game, possibly after an interstitial.
    void Quit();

    // True while the overlay is shown.
    bool IsOverlayShown() const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    platform::Co BannerSequence();
};
