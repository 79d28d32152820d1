/*
 * Flips the sound setting and keeps its icon in step, opens the store page, and loads "State" from
 * the home menu.
 */
#include "frontend/StateMenu.h"

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/services/IOsBridge.h"
#include "platform/ui/UI.h"
#include "settings/DataManager.h"
#include "settings/DeploymentConfig.h"

void StateMenu::Start() {
    world().SetTimeScale(1);
    ChangeSoundImg();
}

void StateMenu::ChangeSoundImg() {
    if (auto* image = ImgSound.Get()) image->sprite = DataManager::OnSound() != 0 ? ImgSoundOff : ImgSoundOn;
}

void StateMenu::OnButtonSoundClick() {
    // Any non-zero value goes back to 0, so a click stores only 0 or 1.
    DataManager::SetOnSound(DataManager::OnSound() == 0 ? 1 : 0);
    ChangeSoundImg();
}

void StateMenu::OnButtonRateClick() {
    auto* os = world().Service<platform::IOsBridge>();
    // The bridge supplies both the package name and the opening.
    if (!os) return;
    std::string url =
        std::string(DeploymentConfig::STORE_WEB_HOST) + "/store/apps/details?id=" + os->PackageIdentifier();
    if (!os->OpenUrl(url)) platform::LogWarning("Cannot open " + url);
}

void HomeMenu::ButtonPlayClick() { world().LoadScene("State"); }
