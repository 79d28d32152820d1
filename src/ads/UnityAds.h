// UnityAds: the second ad network — a skippable video placement that stands in for an
// interstitial, and a rewarded video placement — over the "unity" network of the world's
// AdNetworks service.
//
// Guarantees: every instance that stays initialises the network with the "UNITY_ID" setting
// when it wakes; the object does not survive scene loads, so each scene that uses it makes (and
// initialises) its own. The skippable video's closed action runs whatever the outcome, after
// the log line "Finish: " + state; the rewarded video's outcome is mapped to AdShowResult (an
// unknown state counts as Failed). A placement without showable content shows nothing and runs
// nothing. Each shown video reports once, even if the network reports twice; a report that
// arrives after this object is gone does nothing.
// Assumes: main thread only.
#pragma once

#include <functional>
#include <string>

#include "ads/PersistentSingleton.h"
#include "platform/services/AdShowResult.h"

class UnityAds : public PersistentSingleton<UnityAds> {
public:
    static constexpr const char* kObjectName = "UnityAds";

    std::string gameID;
    std::string placementId = "video";
    std::string videoId = "rewardedVideo";
    std::function<void(platform::AdShowResult)> callBackVideo;
    std::function<void()> callbackVideoClosed;

    void Init();
    bool CheckVideoReady() const;
    bool CheckVideoRewardReady() const;
    void ShowVideoAds(std::function<void()> callback);
    void CallbackFinish(platform::AdShowResult state);
    void ShowVideoRewardAd(std::function<void(platform::AdShowResult)> callBack);
    void HandleShowResult(platform::AdShowResult state);

    bool SurvivesLoads() const { return false; }
    void OnSingletonAwake() { Init(); }
};
