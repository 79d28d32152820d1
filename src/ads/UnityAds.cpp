// UnityAds: the placements of the second network and their finish reports.
#include "ads/UnityAds.h"

#include <memory>

#include "ads/GoogleAds.h"
#include "platform/Log.h"
#include "platform/services/AdNetworks.h"
#include "platform/services/IAdNetwork.h"
#include "settings/DataManager.h"

namespace {

// Null when the world has no AdNetworks service or the service has no unity entry; the callers
// below treat both as nothing to show.
platform::IAdNetwork* Network(const platform::World& world) {
    auto* networks = world.Service<platform::AdNetworks>();
    return networks ? networks->unity : nullptr;
}

// Wraps a finish handler so that it runs at most once and never on a destroyed UnityAds.
std::function<void(platform::AdShowResult)> Once(UnityAds& ads, void (UnityAds::*handler)(platform::AdShowResult)) {
    platform::Ref<UnityAds> self(&ads);
    // The flag lives on the heap because std::function may be copied: all copies share this one
    // flag, where a bool captured by value would let each copy report once.
    auto done = std::make_shared<bool>(false);
    return [self, done, handler](platform::AdShowResult state) {
        // The flag is set before the handler runs, so a second report arriving from inside the
        // handler is dropped too.
        if (*done) return;
        *done = true;
        if (auto* a = self.Get()) (a->*handler)(state);
    };
}

}  // namespace

void UnityAds::Init() {
    gameID = DataManager::UnityID();
    if (auto* network = Network(world())) network->Initialize(gameID, false);
}

bool UnityAds::CheckVideoReady() const {
    auto* network = Network(world());
    return network && network->IsPlacementReady(placementId);
}

bool UnityAds::CheckVideoRewardReady() const {
    auto* network = Network(world());
    return network && network->IsPlacementReady(videoId);
}

void UnityAds::ShowVideoAds(std::function<void()> callback) {
    // The action is stored before the readiness check, so a request that shows nothing still
    // replaces the previous one. CallbackFinish reads the field when the report comes.
    callbackVideoClosed = std::move(callback);
    auto* network = Network(world());
    if (!network || !network->IsPlacementReady(placementId)) return;
    // Comes after the readiness check, so a refused request leaves the banner up. Instance creates
    // GoogleAds if there is none yet.
    GoogleAds::Instance(world()).HideBanner();
    network->ShowPlacement(placementId, Once(*this, &UnityAds::CallbackFinish));
}

void UnityAds::CallbackFinish(platform::AdShowResult state) {
    platform::LogInfo(std::string("Finish: ") + platform::AdShowResultName(state));
    // Runs a local copy: the action may call ShowVideoAds again, which assigns the field and would
    // otherwise destroy the function while it is executing.
    if (auto callback = callbackVideoClosed) callback();
}

void UnityAds::ShowVideoRewardAd(std::function<void(platform::AdShowResult)> callBack) {
    platform::LogInfo("Show Video");
    callBackVideo = std::move(callBack);
    auto* network = Network(world());
    if (!network || !network->IsPlacementReady(videoId)) return;
    network->ShowPlacement(videoId, Once(*this, &UnityAds::HandleShowResult));
}

void UnityAds::HandleShowResult(platform::AdShowResult state) {
    platform::LogInfo(platform::AdShowResultName(state));
    // The starting value covers a state outside the three cases: it matches no label and reaches
    // the callback as Failed, without the error line.
    platform::AdShowResult result = platform::AdShowResult::Failed;
    switch (state) {
        case platform::AdShowResult::Failed: platform::LogError("Video failed to show"); break;
        case platform::AdShowResult::Skipped:
            platform::LogWarning("The player skipped the video - DO NOT REWARD!");
            result = platform::AdShowResult::Skipped;
            break;
        case platform::AdShowResult::Finished:
            platform::LogInfo("Reward");
            result = platform::AdShowResult::Finished;
            break;
    }
    // Copied for the same reason as in CallbackFinish: the callback may request the next video.
    if (auto callBack = callBackVideo) callBack(result);
}
