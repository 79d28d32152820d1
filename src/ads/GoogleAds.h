// GoogleAds: the first ad network — a banner at the bottom of the screen, an interstitial and a
// rewarded video — over the "admob" network of the world's AdNetworks service. One per process;
// it survives scene loads.
//
// Guarantees:
// - One of each kind is kept loading or ready. A failed banner load is retried 15 s (real time)
//   later, at most 5 times in a row (6 attempts in all); a retry shows the banner even if the
//   game hid it meanwhile. A failed interstitial load is retried 15 s later, forever. A failed
//   rewarded-video load is retried timeRequest seconds later, forever; timeRequest grows once,
//   from 5 to 10 s, at the tenth reload.
// - A shown rewarded video reports its outcome one end of frame after it closed: Finished when
//   the reward arrived while it was shown, Skipped otherwise; then the next one loads. Each shown
//   interstitial runs its closed action once and each shown video its outcome action once, even
//   if the network reports the close twice.
// - With "ShowAd" at 0 nothing is shown or loaded; with no network everything is quietly empty.
// - Every ad event writes its fixed log line; "ClickBannerAd_", "ShowFullBanner_" and
//   "ClickFullBannerAd_" followed by the active scene's name go to the analytics service.
// Assumes: main thread only; the network delivers its events on the main loop.
#pragma once

#include <functional>

#include "ads/PersistentSingleton.h"
#include "platform/Coroutine.h"
#include "platform/services/AdShowResult.h"
#include "platform/services/IAdNetwork.h"

class GoogleAds : public PersistentSingleton<GoogleAds> {
public:
    static constexpr const char* kObjectName = "GoogleAds";
    static constexpr float kBannerRetrySeconds = 15;
    static constexpr int kBannerRetries = 5;
    static constexpr float kInterstitialRetrySeconds = 15;

    // The banner exists (created on the first show; destroyed before each retry).
    bool bannerView = false;
    // An interstitial is loading or ready.
    bool interstitial = false;
    // The shared rewarded video has been taken.
    bool rewardBasedVideo = false;
    platform::BannerPosition currentAdPos = platform::BannerPosition::Bottom;
    int numberRequestAd = 0;
    int numberRequestVideo = 0;
    float timeRequest = 5;
    std::function<void()> callbackInterstitialClosed;
    bool isRequestVideo = false;
    std::function<void(platform::AdShowResult)> callBackRewardVideo;
    bool isReceiveReward = false;

    void ShowBanner();
    void HideBanner();
    void RequestInterstitialAds();
    bool IsLoadInterstitialLoad() const;
    void ShowInterstitialAds(std::function<void()> callback);
    void RequestRewardBasedVideo();
    bool isVideoRewardReady() const;
    void ShowRewardBasedVideo(std::function<void(platform::AdShowResult)> callBack);
    platform::AdRequest CreateAdRequest() const;

    bool SurvivesLoads() const { return true; }
    void OnSingletonAwake() {}

private:
    platform::IAdNetwork* Network() const;
    void SendEvent(const std::string& prefix);
    void OnBannerFailed(const std::string& message);
    void OnInterstitialFailed(int generation, const std::string& message);
    void OnInterstitialClosed(int generation);
    void OnVideoClosed();
    platform::Co RetryBanner();
    platform::Co RetryInterstitial();
    platform::Co RetryVideo();
    platform::Co CloseVideo();

    // Which interstitial the events belong to; an older one's events are ignored.
    int _interstitialGeneration = 0;
    // The interstitial shown and not yet closed.
    int _interstitialShown = 0;
    // A rewarded video is on show and has not reported its close yet.
    bool _videoShowing = false;
};
