#include "promotion/MoreGamesButton.h"

#include "platform/GameObject.h"
#include "settings/DataManager.h"

void MoreGamesButton::Update() {
    auto* b = button.Get();
    // Only a missing address is looked up each frame; a remote value never clears one.
    if (!b || b->activeSelf()) return;
    if (!DataManager::MoreGame2Url().empty()) b->SetActive(true);
}
