/*
 * Keeps the two panels in step with the stored sound setting, which is read at start and flipped
 * by each press.
 */
#include "frontend/ButtonSoundController.h"

#include "platform/GameObject.h"
#include "platform/ui/UI.h"
#include "settings/DataManager.h"

void ButtonSoundController::Start() {
    if (auto* button = buttonSound.Get()) button->AddListener([this] { OnClickChangeSound(); });
    // 0 means on; a value other than 0 or 1 hides both panels.
    int stored = DataManager::OnSound();
    if (auto* on = panelOn.Get()) on->SetActive(stored == 0);
    if (auto* off = panelOff.Get()) off->SetActive(stored == 1);
}

void ButtonSoundController::OnClickChangeSound() {
    bool wasOff = DataManager::OnSound() != 0;
    DataManager::SetOnSound(wasOff ? 0 : 1);
    if (auto* on = panelOn.Get()) on->SetActive(wasOff);
    if (auto* off = panelOff.Get()) off->SetActive(!wasOff);
}
