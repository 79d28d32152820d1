// The popup layer and its buttons.
//
// The slide-in tweens the container's anchored y on real time: pause and the revive offer stop
// game time, and the popup must still arrive. A new slide kills the one in progress, so a quick
// second opening starts again from the top rather than fighting the first.
// The leaving buttons return the map's blocks to the pool before the scene changes, because
// pooled blocks live under the pool's scene-surviving root and would otherwise be lost with the
// battle's map.
#include "battle/GamePopup.h"

#include <algorithm>

#include "ads/AdController.h"
#include "ads/RewardedVideo.h"
#include "battle/CustomStage.h"
#include "battle/ManagerController.h"
#include "frontend/SoundController.h"
#include "platform/GameObject.h"
#include "platform/TweenSystem.h"
#include "platform/World.h"
#include "platform/ui/UI.h"
#include "settings/Context.h"
#include "settings/DataManager.h"
#include "settings/GameConst.h"

namespace {
void CheckHighScore() {
    if (auto* battle = ManagerController::Instance.Get()) battle->CheckHighScore();
}
}  // namespace

void GamePopup::ShowPopup(platform::GameObject& popup) {
    if (auto* container = ContainPopup.Get()) {
        auto& object = container->gameObject();
        auto& tweens = world().Tweens();
        tweens.KillAll(object);
        container->anchoredPosition = {0, kSlideFromY};
        platform::Ref<platform::RectTransform> rect(container);
        tweens
            .Value(
                object, [rect] { return rect ? rect->anchoredPosition.y : 0.0f; },
                [rect](float y) {
                    if (auto* r = rect.Get()) r->anchoredPosition = {0, y};
                },
                0, kSlideSeconds)
            .SetEase(platform::Ease::OutBack)
            .SetRealTime();
    }
    gameObject().SetActive(true);
    if (auto* shown = CurrentPopup.Get()) shown->SetActive(false);
    CurrentPopup = &popup;
    popup.SetActive(true);
}

void GamePopup::ShowPause(bool askForAd) {
    if (auto* popup = PausePopup.Get()) ShowPopup(*popup);
    if (askForAd) AdController::Instance(world()).ShowInterstitial(nullptr);
}

void GamePopup::ShowGameover() {
    CheckHighScore();
    if (auto* popup = GameoverPopup.Get()) ShowPopup(*popup);
    AdController::Instance(world()).ShowInterstitial(nullptr);
}

void GamePopup::ShowWin() {
    CheckHighScore();
    if (auto* popup = WinPopup.Get()) ShowPopup(*popup);
    AdController::Instance(world()).ShowInterstitial(nullptr);
}

void GamePopup::ShowVideo() {
    if (auto* popup = VideoAdsPopup.Get()) ShowPopup(*popup);
}

void GamePopup::HidePoupup() { gameObject().SetActive(false); }

void GamePopup::PlayClick() {
    if (auto* sound = SoundController::Intance.Get()) sound->PlayerSoundEffect(sound->ClickSound);
}

void GamePopup::LeaveBattle() {
    PlayClick();
    if (auto* battle = ManagerController::Instance.Get()) battle->RecyleAll();
    SoundController::PlayEffect(SoundEffect::Button);
}

void GamePopup::OnButtonResumeClick() {
    PlayClick();
    HidePoupup();
    world().SetTimeScale(1);
}

void GamePopup::OnButtonRestartClick() {
    ManagerController::CanshowAds = true;
    ManagerController::SetScore(0);
    LeaveBattle();
    world().LoadScene("GameScene");
}

void GamePopup::OnButtonSelectBattleClick() {
    ManagerController::CanshowAds = true;
    ManagerController::SetScore(0);
    LeaveBattle();
    if (CustomStage::Leave(world())) return;
    world().LoadScene("State");
}

void GamePopup::OnButtonNextClick() {
    ManagerController::CanshowAds = true;
    LeaveBattle();
    // A stage of the player's own has no next one: its way out is back where it came from.
    if (CustomStage::Leave(world())) return;
    int state = DataManager::GetInt("State", 0);
    if (state > 98) {
        Context::currentLevel = 0;
        DataManager::SetInt("State", 0);
    } else {
        // Level 0 is played as level 1 (as after the wrap below), so the next one is level 2,
        // not level 1 again.
        Context::currentLevel = std::max(Context::currentLevel, 1) + 1;
        DataManager::SetInt("State", state + 1);
        // Stages and wave rows advance together only while the player keeps pressing Next; a
        // stage picked later in the picker can reach the last stage before "State" wraps, and
        // there is no map beyond it.
        if (Context::currentLevel > GameConst::MAX_LEVEL) Context::currentLevel = 1;
    }
    world().LoadScene("GameScene");
}

void GamePopup::OnButtonVideoClick() {
    ManagerController::CanshowAds = false;
    if (!_reviveAction)
        _reviveAction = [] {
            if (auto* battle = ManagerController::Instance.Get()) battle->RevivePlayer();
        };
    RewardedVideo::PlayVideoAd(world(), _reviveAction);
}

void GamePopup::OnButtonCancelClick() { ShowGameover(); }
