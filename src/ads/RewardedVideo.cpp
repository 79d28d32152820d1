// The request's messages belong in the confirmation popup; until that popup is wired to the ad
// facade they are written as warning lines with the same texts, so the flow and its outcomes
// stay observable.
#include "ads/RewardedVideo.h"

#include <string>

#include "ads/AdController.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/services/IOsBridge.h"
#include "settings/Context.h"

namespace {
void ShowMessage(const char* title, const char* message) { platform::LogWarning(std::string(title) + ": " + message); }
}  // namespace

void RewardedVideo::PlayVideoAd(platform::World& world, std::function<void()> callback) {
    if (auto* os = world.Service<platform::IOsBridge>(); os && !os->IsNetworkReachable()) {
        ShowMessage("Notice", "No internet connection. Connect and try again!");
        return;
    }
    auto& ads = AdController::Instance(world);
    if (!ads.CheckVideoRewardReady()) {
        ShowMessage("Notice", "Video not available now. Wait a second and Try again!");
        return;
    }
    Context::callBackVideo = std::move(callback);
    ads.ShowVideoReward(&RewardedVideo::HandleVideoReward);
}

void RewardedVideo::HandleVideoReward(platform::AdShowResult obj) {
    switch (obj) {
        case platform::AdShowResult::Finished:
            platform::LogInfo("End of video");
            if (Context::callBackVideo) Context::callBackVideo();
            break;
        case platform::AdShowResult::Skipped: ShowMessage("NOtice", "you have to watch until ending video"); break;
        case platform::AdShowResult::Failed: ShowMessage("Error", "Watching ad failed. Try again!"); break;
    }
}
