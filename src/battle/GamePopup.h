// GamePopup: the battle's popup layer — pause, game over, win and the revive offer — and the
// operations its buttons are bound to.
//
// Guarantees:
// - At most one popup is visible: opening one hides CurrentPopup first. CurrentPopup survives
//   HidePoupup, so reopening the same popup after a resume leaves it shown.
// - The slide-in of ContainPopup runs on real time, so it plays while the time scale is 0.
// - Restart and Select battle clear Score; Next keeps it. Restart, Select battle and Next set
//   CanshowAds again; Video clears it.
// - Next never asks for a stage beyond GameConst::MAX_LEVEL: past the last stage it goes on
//   with stage 1. Level 0 counts as the level 1 it is played as, so Next after it is level 2.
// Assumes: the scene builder sets the popup fields; the layer is this component's own object.
#pragma once

#include <functional>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class GameObject;
class RectTransform;
}  // namespace platform

class GamePopup : public platform::Component {
public:
    platform::Ref<platform::GameObject> GameoverPopup;
    platform::Ref<platform::GameObject> WinPopup;
    platform::Ref<platform::GameObject> VideoAdsPopup;
    platform::Ref<platform::GameObject> PausePopup;
    // The container that slides in; its anchored position is animated.
    platform::Ref<platform::RectTransform> ContainPopup;
    // The popup shown last, or none.
    platform::Ref<platform::GameObject> CurrentPopup;

    // Slides the container in and shows popup in place of CurrentPopup.
    void ShowPopup(platform::GameObject& popup);
    // The player's own pause asks for a paced interstitial; a pause the game makes for the player
    // (the window lost its focus) does not.
    void ShowPause(bool askForAd = true);
    void ShowGameover();
    void ShowWin();
    // The revive offer.
    void ShowVideo();
    // Hides the popup layer; CurrentPopup is left as it was.
    void HidePoupup();

    void OnButtonResumeClick();
    void OnButtonRestartClick();
    void OnButtonSelectBattleClick();
    void OnButtonNextClick();
    void OnButtonVideoClick();
    void OnButtonCancelClick();

    // Canvas pixels above the rest position where the slide-in starts, and its length.
    static constexpr float kSlideFromY = 300;
    static constexpr float kSlideSeconds = 0.3f;

private:
    // Click, blocks back to the pool, effect 10: the common start of the leaving buttons.
    void LeaveBattle();
    void PlayClick();
    // The reward action of the revive video, made once and reused.
    std::function<void()> _reviveAction;
};
