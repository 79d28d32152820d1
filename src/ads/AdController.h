// AdController: the one place the game asks for advertising — banner, paced interstitials,
// rewarded videos — over the two networks, AdMob (GoogleAds) first and Unity Ads (UnityAds)
// second for every kind. One per process: found or created on first use, it survives scene
// loads.
//
// Guarantees: a paced interstitial is handed to a network at most once per "DELAY_FULLBANNER"
// seconds of real time, counted from Context::timeStartAds (an elapsed time equal to the delay
// passes); the clock moves only when an ad is handed to a network; the banner is hidden once
// pacing passed, even when no ad is found; whenever nothing is shown, a given completion action
// runs at once, so a caller that waits goes on. Readiness is asked of the networks at the moment
// of the request; nothing is queued.
// Assumes: main thread only; real time is the world's realtimeSinceStartup.
#pragma once

#include <functional>

#include "ads/PersistentSingleton.h"
#include "platform/services/AdShowResult.h"

class AdController : public PersistentSingleton<AdController> {
public:
    static constexpr const char* kObjectName = "AdController";

    // Asks the networks to load an interstitial and a rewarded video (and starts Unity Ads).
    void LoadAd();
    // True when a rewarded video can be shown now.
    bool CheckVideoRewardReady();
    // Paced full-screen ad; callback (may be null) runs when it closes or at once when none shows.
    void ShowInterstitial(std::function<void()> callback);
    // The "closed" action handed to a network with an interstitial.
    void CallBackInterstitialClose();
    // Shows a ready rewarded video; callBack receives its outcome. Callers check readiness first.
    void ShowVideoReward(std::function<void(platform::AdShowResult)> callBack);
    void ShowBanner();
    void HideBanner();

    // The completion action of the last interstitial request that passed the pacing gate.
    std::function<void()> callbackInterstitialCompleted;

    bool SurvivesLoads() const { return true; }
    void OnSingletonAwake() {}
};
