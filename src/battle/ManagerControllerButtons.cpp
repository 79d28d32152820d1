// The battle screen's buttons (pause, sound, joystick, menu, the stick's move events) and the
// revive that a fully watched video pays for.
//
// Guarantees: pausing stops game time (time scale 0) before the pause popup opens, so the
// popup's slide and nothing else moves; the menu button returns the map's blocks to the pool
// before "State" is loaded, so pooled blocks never leave with the battle scene. The sound
// button writes "OnSound" after asking for its effect when turning sound on, and before the
// click when turning it off, so both requests meet the switch already off and stay silent.
// Assumes: the sound controller may be absent (tests without sound); every call checks.
#include <string>

#include "battle/CustomStage.h"
#include "battle/GamePopup.h"
#include "battle/ManagerController.h"
#include "frontend/BasePopup.h"
#include "frontend/SoundController.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/UI.h"
#include "settings/DataManager.h"

namespace {
SoundController* Sound() { return SoundController::Intance.Get(); }

void PlayClick() {
    if (auto* sound = Sound()) sound->PlayerSoundEffect(sound->ClickSound);
}

}  // namespace

void ManagerController::ButtonPauseClick() {
    PlayClick();
    world().SetTimeScale(0);
    if (auto* popup = GamePopup.Get()) popup->ShowPause();
    RefreshSoundButton();
}

void ManagerController::PauseForFocusLoss() {
    if (!CanPause()) return;
    world().SetTimeScale(0);
    if (auto* popup = GamePopup.Get()) popup->ShowPause(false);
    RefreshSoundButton();
}

// A confirmation popup up (an ad notice) has the back key to itself.
bool ManagerController::CanPause() const {
    return GameState == BattleState::Playing && world().TimeScale() > 0 && !BasePopup::CurrentPopup();
}

void ManagerController::Update() {
    auto& input = world().InputState();
    if (!input.GetKeyDown(platform::Key::Escape) && !input.GetKeyDown(platform::Key::P)) return;
    if (!CanPause()) return;
    input.Consume(platform::Key::Escape);
    input.Consume(platform::Key::P);
    ButtonPauseClick();
}

void ManagerController::RefreshSoundButton() {
    if (DataManager::OnSound() != 0) {
        if (auto* image = ButtonSound.Get()) image->sprite = SoundOff;
        return;
    }
    if (auto* image = ButtonSound.Get()) image->sprite = SoundOn;
    if (auto* sound = Sound())
        if (auto* tune = sound->AudioStartGame.Get(); tune && tune->IsPlaying()) tune->Stop();
}

void ManagerController::ButtonSoundClick() {
    if (DataManager::OnSound() != 0) {
        if (auto* image = ButtonSound.Get()) image->sprite = SoundOn;
        SoundController::PlayEffect(SoundEffect::Button);
        DataManager::SetOnSound(0);
    } else {
        if (auto* image = ButtonSound.Get()) image->sprite = SoundOff;
        DataManager::SetOnSound(1);
        PlayClick();
    }
}

void ManagerController::ButtonJoytickClick(platform::Button& button) {
    SoundController::PlayEffect(SoundEffect::Button);
    auto* face = button.gameObject().GetComponent<platform::Image>();
    if (DataManager::GetInt("IsJoytick", 0) != 0) {
        DataManager::SetInt("IsJoytick", 0);
        if (face) face->sprite = JoystickOn;
        if (auto* stick = ImgJoystick.Get()) stick->SetActive(true);
    } else {
        DataManager::SetInt("IsJoytick", 1);
        if (face) face->sprite = JoystickOff;
        if (auto* stick = ImgJoystick.Get()) stick->SetActive(false);
    }
}

void ManagerController::ButtonMenuClick() {
    RecyleAll();
    SoundController::PlayEffect(SoundEffect::Button);
    world().SetTimeScale(1);
    if (CustomStage::Leave(world())) return;
    world().LoadScene("State");
}

void ManagerController::StartMove() {
    if (auto* stick = ImgJoystick.Get()) stick->SetActive(false);
}

void ManagerController::EndMove() {
    if (auto* stick = ImgJoystick.Get()) stick->SetActive(true);
}

void ManagerController::RevivePlayer() {
    if (auto* popup = GamePopup.Get()) popup->HidePoupup();
    auto* tank = Player1.Get();
    if (!tank) return;
    tank->Life += 1;
    if (auto* label = LifeView.Get()) label->text = std::to_string(tank->Life);
    tank->RevivalPlayer();
}
