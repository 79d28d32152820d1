// The rewarded-video request and its one-button notices (AdNotice: the confirmation popup when
// the scenes wire it, and a warning line with the same text always).
#include "settings/Context.h"

#include "ads/AdController.h"
#include "ads/AdNotice.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/services/IOsBridge.h"

namespace {
void ShowMessage(const char* title, const char* message, const char* button) { AdNotice::Show(title, message, button); }
}  // namespace

void Context::PlayVideoAd(platform::World& world, std::function<void()> callback) {
    if (auto* os = world.Service<platform::IOsBridge>(); os && !os->IsNetworkReachable()) {
        ShowMessage("Notice", "No internet connection. Connect and try again!", "OK");
        return;
    }
    auto& ads = AdController::Instance(world);
    if (!ads.CheckVideoRewardReady()) {
        ShowMessage("Notice", "Video not available now. Wait a second and Try again!", "");
        return;
    }
    callBackVideo = std::move(callback);
    ads.ShowVideoReward(&Context::HandleVideoReward);
}

void Context::HandleVideoReward(platform::AdShowResult obj) {
    switch (obj) {
        case platform::AdShowResult::Finished:
            platform::LogInfo("End of video");
            if (callBackVideo) callBackVideo();
            break;
        case platform::AdShowResult::Skipped:
            ShowMessage("NOtice", "you have to watch until ending video", "OK");
            break;
        case platform::AdShowResult::Failed: ShowMessage("Error", "Watching ad failed. Try again!", "OK"); break;
    }
}

void Context::ResetStatics() {
    IsInit = false;
    timeStartGame = 0;
    timeStartAds = 0;
    currentLevel = 0;
    callBackVideo = nullptr;
}
