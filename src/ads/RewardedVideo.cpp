// The request's messages are one-button notices (AdNotice: the confirmation popup the scenes
// wire in, and always a warning line with the same text).
#include "ads/RewardedVideo.h"

#include <string>

#include "ads/AdController.h"
#include "ads/AdNotice.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/services/IOsBridge.h"
#include "settings/Context.h"

namespace {
void ShowMessage(const char* title, const char* message, const char* button) { AdNotice::Show(title, message, button); }
}  // namespace

void RewardedVideo::PlayVideoAd(platform::World& world, std::function<void()> callback) {
    // The check needs an IOsBridge service to say no: a world without one counts as online and
    // goes on to the readiness check.
    if (auto* os = world.Service<platform::IOsBridge>(); os && !os->IsNetworkReachable()) {
        ShowMessage("Notice", "No internet connection. Connect and try again!", "OK");
        return;
    }
    auto& ads = AdController::Instance(world);
    if (!ads.CheckVideoRewardReady()) {
        ShowMessage("Notice", "Video not available now. Wait a second and Try again!", "");
        return;
    }
    // Stored before the show because HandleVideoReward is static and carries no state of its own,
    // so it finds the reward here once the outcome arrives. Both early returns above come first,
    // which is why a refused request leaves the field untouched.
    Context::callBackVideo = std::move(callback);
    ads.ShowVideoReward(&RewardedVideo::HandleVideoReward);
}

void RewardedVideo::HandleVideoReward(platform::AdShowResult obj) {
    switch (obj) {
        case platform::AdShowResult::Finished:
            platform::LogInfo("End of video");
            if (Context::callBackVideo) Context::callBackVideo();
            break;
        // Skipped and Failed only put up a notice; the stored reward is neither run nor cleared.
        case platform::AdShowResult::Skipped:
            ShowMessage("NOtice", "you have to watch until ending video", "OK");
            break;
        case platform::AdShowResult::Failed: ShowMessage("Error", "Watching ad failed. Try again!", "OK"); break;
    }
}
