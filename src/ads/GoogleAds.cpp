// GoogleAds: loading, retries, showing and the event log of the first network.
//
// Every handler handed to the network holds a weak handle to this component, so an event that
// arrives after it is gone does nothing. Retries and the close handling are timed sequences on
// this scene-surviving object, on real time, so they run on while the game is paused.
#include "ads/GoogleAds.h"

#include <sstream>

#include "platform/Log.h"
#include "platform/services/AdNetworks.h"
#include "platform/services/IAnalytics.h"
#include "settings/DataManager.h"

namespace {

// A number as the reward amount is logged: "1", "2.5".
std::string Amount(double amount) {
    std::ostringstream out;
    // The stream's default of 6 digits would log 1234567 as 1.23457e+06; 15 digits keep it whole
    // and still print 0.1 as 0.1.
    out.precision(15);
    out << amount;
    return out.str();
}

}  // namespace

// Null when the service is not registered or has no admob entry, so callers test the result before
// they use it.
platform::IAdNetwork* GoogleAds::Network() const {
    auto* networks = world().Service<platform::AdNetworks>();
    return networks ? networks->admob : nullptr;
}

void GoogleAds::SendEvent(const std::string& prefix) {
    if (auto* analytics = world().Service<platform::IAnalytics>()) analytics->LogEvent(prefix + world().ActiveScene());
}

platform::AdRequest GoogleAds::CreateAdRequest() const {
    platform::AdRequest request;
    request.childDirected = DataManager::AdChildren() != 0;
    return request;
}

// --- banner ----------------------------------------------------------------------------------------

void GoogleAds::ShowBanner() {
    platform::LogInfo("Show Banner");
    if (DataManager::ShowAd() == 0) return;
    auto* network = Network();
    if (!network) return;
    // A set flag means a banner was created and has not failed since, so it is shown again instead
    // of being created and loaded a second time.
    if (bannerView) {
        network->ShowBanner();
        return;
    }
    currentAdPos = platform::BannerPosition::Bottom;
    platform::Ref<GoogleAds> self(this);
    platform::AdEvents events{
        .loaded =
            [self] {
                platform::LogInfo("HandleAdLoaded event received");
                // A successful load gives the retries back, so the limit counts failures in a row
                // and not failures over the whole run.
                if (auto* ads = self.Get()) ads->numberRequestAd = 0;
            },
        .failedToLoad =
            [self](const std::string& message) {
                if (auto* ads = self.Get()) ads->OnBannerFailed(message);
            },
        .opened = [] { platform::LogInfo("HandleAdOpened event received"); },
        .closed = [] { platform::LogInfo("HandleAdClosed event received"); },
        .leftApplication =
            [self] {
                platform::LogInfo("HandleAdLeftApplication event received");
                if (auto* ads = self.Get()) ads->SendEvent("ClickBannerAd_");
            },
    };
    // Set before the network is called, so that a failure reported from inside LoadBanner can
    // clear the flag and have that stand.
    bannerView = true;
    network->CreateBanner(DataManager::AdmobBanner(), currentAdPos, std::move(events));
    network->LoadBanner(CreateAdRequest());
}

void GoogleAds::OnBannerFailed(const std::string& message) {
    platform::LogInfo("HandleFailedToReceiveAd event received with message: " + message);
    // A failed banner is dropped even when no retry follows: kept, the next ShowBanner would
    // only show the empty banner again and none would ever load for the rest of the run.
    if (auto* network = Network()) network->DestroyBanner();
    bannerView = false;
    // Retries start while the counter is below kBannerRetries. With a limit of 3, failures at
    // counts 0, 1 and 2 each start one, and a failure at 3 starts none. The counter then stays at
    // the limit until a load succeeds.
    if (numberRequestAd > kBannerRetries - 1) return;
    numberRequestAd += 1;
    StartCoroutine(RetryBanner());
}

platform::Co GoogleAds::RetryBanner() {
    co_await platform::WaitForSecondsRealtime(kBannerRetrySeconds);
    // ShowBanner does the whole job again: it creates a new banner if there still is none, and
    // merely shows the one another caller made during the wait.
    ShowBanner();
}

void GoogleAds::HideBanner() {
    platform::LogInfo("Hide Banner");
    if (bannerView)
        if (auto* network = Network()) network->HideBanner();
}

// --- interstitial --------------------------------------------------------------------------------

void GoogleAds::RequestInterstitialAds() {
    if (DataManager::ShowAd() == 0) return;
    auto* network = Network();
    if (!network) return;
    // Each request takes a new number, which its failure and close handlers carry. If request 2
    // follows request 1, a late failure of 1 no longer matches and cannot destroy the interstitial
    // of 2.
    const int generation = ++_interstitialGeneration;
    platform::Ref<GoogleAds> self(this);
    platform::AdEvents events{
        .loaded = [] { platform::LogInfo("HandleInterstitialLoaded event received"); },
        .failedToLoad =
            [self, generation](const std::string& message) {
                if (auto* ads = self.Get()) ads->OnInterstitialFailed(generation, message);
            },
        .opened = [] { platform::LogInfo("HandleInterstitialOpened event received"); },
        .closed =
            [self, generation] {
                platform::LogInfo("HandleInterstitialClosed event received");
                if (auto* ads = self.Get()) ads->OnInterstitialClosed(generation);
            },
        .leftApplication =
            [self] {
                platform::LogInfo("HandleInterstitialLeftApplication event received");
                if (auto* ads = self.Get()) ads->SendEvent("ClickFullBannerAd_");
            },
    };
    interstitial = true;
    network->CreateInterstitial(DataManager::AdmobFullBanner(), std::move(events));
    network->LoadInterstitial(CreateAdRequest());
}

void GoogleAds::OnInterstitialFailed(int generation, const std::string& message) {
    platform::LogInfo("HandleInterstitialFailedToLoad event received with message: " + message);
    if (generation != _interstitialGeneration) return;
    if (auto* network = Network()) network->DestroyInterstitial();
    interstitial = false;
    // There is no retry limit here, unlike the banner. The chain ends when a load succeeds, or
    // when RequestInterstitialAds returns early because ShowAd is 0 or there is no network.
    StartCoroutine(RetryInterstitial());
}

platform::Co GoogleAds::RetryInterstitial() {
    co_await platform::WaitForSecondsRealtime(kInterstitialRetrySeconds);
    RequestInterstitialAds();
}

void GoogleAds::OnInterstitialClosed(int generation) {
    // Only the close of the interstitial on show counts, and only once.
    if (generation != _interstitialShown) return;
    // Zero stands for no interstitial on show, so a repeated close event for the same one is
    // ignored.
    _interstitialShown = 0;
    // If a newer request was made while this one was on show, the network's current interstitial
    // belongs to that request and is not destroyed here.
    if (generation == _interstitialGeneration) {
        if (auto* network = Network()) network->DestroyInterstitial();
        interstitial = false;
    }
    // The next interstitial is requested before the callback lets the game go on. With ShowAd at 0
    // the request does nothing and the callback still runs.
    RequestInterstitialAds();
    if (auto callback = callbackInterstitialClosed) callback();
}

bool GoogleAds::IsLoadInterstitialLoad() const {
    auto* network = Network();
    return interstitial && network && network->IsInterstitialLoaded();
}

// Callers must check IsLoadInterstitialLoad first, as AdController does: with nothing loaded the
// callback is stored but not run.
void GoogleAds::ShowInterstitialAds(std::function<void()> callback) {
    callbackInterstitialClosed = std::move(callback);
    if (!IsLoadInterstitialLoad()) return;
    HideBanner();
    // Recorded before the show, so that a close reported from inside ShowInterstitial already
    // matches.
    _interstitialShown = _interstitialGeneration;
    Network()->ShowInterstitial();
    SendEvent("ShowFullBanner_");
}

// --- rewarded video ------------------------------------------------------------------------------

void GoogleAds::RequestRewardBasedVideo() {
    if (DataManager::ShowAd() == 0) return;
    auto* network = Network();
    if (!network) return;
    // The rewarded video's handlers are registered once and serve all later loads, whereas each
    // interstitial request brings its own set.
    if (!isRequestVideo) {
        platform::Ref<GoogleAds> self(this);
        platform::RewardedVideoEvents events{
            .loaded = [] { platform::LogInfo("HandleRewardBasedVideoLoaded event received"); },
            .failedToLoad =
                [self](const std::string& message) {
                    platform::LogInfo("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
                    if (auto* ads = self.Get()) ads->StartCoroutine(ads->RetryVideo());
                },
            .opened = [] { platform::LogInfo("HandleRewardBasedVideoOpened event received"); },
            .started = [] { platform::LogInfo("HandleRewardBasedVideoStarted event received"); },
            .rewarded =
                [self](double amount, const std::string& type) {
                    platform::LogInfo("HandleRewardBasedVideoRewarded event received for " + Amount(amount) + " " +
                                      type);
                    // A reward outside a show would pay for the next video closed early.
                    if (auto* ads = self.Get(); ads && ads->_videoShowing) ads->isReceiveReward = true;
                },
            .closed =
                [self] {
                    platform::LogInfo("HandleRewardBasedVideoClosed event received");
                    if (auto* ads = self.Get()) ads->OnVideoClosed();
                },
            .leftApplication = [] { platform::LogInfo("HandleRewardBasedVideoLeftApplication event received"); },
        };
        rewardBasedVideo = true;
        network->SetRewardedVideoEvents(std::move(events));
        isRequestVideo = true;
    }
    network->LoadRewardedVideo(CreateAdRequest(), DataManager::AdmobVideo());
}

platform::Co GoogleAds::RetryVideo() {
    co_await platform::WaitForSecondsRealtime(timeRequest);
    numberRequestVideo += 1;
    // The wait grows once only. The retry that brings the count to 10 has already waited the old
    // time, so the next one is the first to wait 5 seconds longer.
    if (numberRequestVideo == 10) timeRequest += 5;
    RequestRewardBasedVideo();
}

void GoogleAds::OnVideoClosed() {
    if (!_videoShowing) return;
    // From here the rewarded handler ignores rewards, so a reward counts only when it arrives
    // before the close. A second close event stops at the check above and cannot report the
    // outcome twice.
    _videoShowing = false;
    StartCoroutine(CloseVideo());
}

platform::Co GoogleAds::CloseVideo() {
    // The outcome is reported at the end of the frame, not from inside the network's close event.
    co_await platform::WaitForEndOfFrame();
    // The copy keeps the action alive if it shows another video, which replaces the member.
    auto callBack = callBackRewardVideo;
    if (isReceiveReward) {
        isReceiveReward = false;
        if (callBack) callBack(platform::AdShowResult::Finished);
    } else if (callBack) {
        callBack(platform::AdShowResult::Skipped);
    }
    RequestRewardBasedVideo();
}

bool GoogleAds::isVideoRewardReady() const {
    auto* network = Network();
    return rewardBasedVideo && network && network->IsRewardedVideoLoaded();
}

void GoogleAds::ShowRewardBasedVideo(std::function<void(platform::AdShowResult)> callBack) {
    // A request made during a show is answered Failed at once, and the callback of the running
    // show stays in place.
    if (isVideoRewardReady() && !_videoShowing) {
        HideBanner();
        callBackRewardVideo = std::move(callBack);
        isReceiveReward = false;
        // Set before the network call, because the reward and close handlers act only while this
        // flag is true.
        _videoShowing = true;
        Network()->ShowRewardedVideo();
        return;
    }
    platform::LogInfo("Reward based video ad is not ready yet");
    // The callback is moved from only in the branch above, so it is still intact here.
    if (callBack) callBack(platform::AdShowResult::Failed);
}
