// AdController: the pacing gate and the network order.
#include "ads/AdController.h"

#include "ads/GoogleAds.h"
#include "ads/UnityAds.h"
#include "settings/Context.h"
#include "settings/DataManager.h"

void AdController::LoadAd() {
    auto& google = GoogleAds::Instance(world());
    google.RequestInterstitialAds();
    google.RequestRewardBasedVideo();
    // Unity Ads loads by itself once its object exists and has initialised the network.
    UnityAds::Instance(world());
}

// Asks the networks in the same order as ShowVideoReward, so after a true answer that call finds a
// video as long as readiness has not changed in between.
bool AdController::CheckVideoRewardReady() {
    if (GoogleAds::Instance(world()).isVideoRewardReady()) return true;
    return UnityAds::Instance(world()).CheckVideoRewardReady();
}

void AdController::ShowInterstitial(std::function<void()> callback) {
    auto nothingShown = [&] {
        if (callback) callback();
    };
    if (DataManager::ShowAd() == 0) return nothingShown();
    const float now = static_cast<float>(time().realtimeSinceStartup);
    const float elapsed = now - Context::timeStartAds;
    // With a delay of 30 and the last ad at 100, a request at 129 gives 29 and stops here, while
    // one at 130 goes on.
    if (elapsed < DataManager::DelayFullBanner()) return nothingShown();
    if (DataManager::CheckShowAd() == 0) return nothingShown();
    // Stored before a network is tried, because the close event reaches the action only through
    // CallBackInterstitialClose. When neither network is ready, nothingShown runs the argument
    // itself.
    callbackInterstitialCompleted = callback;
    HideBanner();
    // The weak handle makes a close that arrives after this component is gone do nothing.
    platform::Ref<AdController> self(this);
    auto closed = [self] {
        if (auto* ads = self.Get()) ads->CallBackInterstitialClose();
    };
    auto& google = GoogleAds::Instance(world());
    if (google.IsLoadInterstitialLoad()) {
        Context::timeStartAds = now;
        google.ShowInterstitialAds(closed);
        return;
    }
    auto& unity = UnityAds::Instance(world());
    if (unity.CheckVideoReady()) {
        Context::timeStartAds = now;
        unity.ShowVideoAds(closed);
        return;
    }
    nothingShown();
}

void AdController::CallBackInterstitialClose() {
    // Runs a copy, since the action may request another interstitial and so replace the member
    // while it is still executing.
    if (auto callback = callbackInterstitialCompleted) callback();
}

void AdController::ShowVideoReward(std::function<void(platform::AdShowResult)> callBack) {
    HideBanner();
    auto& google = GoogleAds::Instance(world());
    if (google.isVideoRewardReady()) {
        google.ShowRewardBasedVideo(std::move(callBack));
        return;
    }
    auto& unity = UnityAds::Instance(world());
    if (unity.CheckVideoRewardReady()) unity.ShowVideoRewardAd(std::move(callBack));
}

void AdController::ShowBanner() { GoogleAds::Instance(world()).ShowBanner(); }

void AdController::HideBanner() { GoogleAds::Instance(world()).HideBanner(); }
