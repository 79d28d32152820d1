/*
 * Hooks the object's button, if it has one, to the click sound; the controller is looked up at
 * each press, not at Start.
 */
#include "frontend/PlaySoundOnClick.h"

#include "frontend/SoundController.h"
#include "platform/GameObject.h"
#include "platform/ui/UI.h"

void PlaySoundOnClick::Start() {
    button = gameObject().GetComponent<platform::Button>();
    if (auto* b = button.Get()) b->AddListener([this] { OnClickButton(); });
}

void PlaySoundOnClick::OnClickButton() {
    if (auto* sound = SoundController::Intance.Get()) sound->PlayerSoundEffect(sound->ClickSound);
}
