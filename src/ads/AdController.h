// AdController: the one place the game asks for advertising — banner, paced interstitials,
// rewarded videos. One per process: found or created on first use, it survives scene loads.
//
// Guarantees: a paced interstitial shows at most once per "DELAY_FULLBANNER" seconds of real
// time (counted from Context::timeStartAds); whenever nothing is shown, a given completion action
// runs at once, so a caller that waits goes on. Until the ad networks are wired in, neither
// network has anything loaded: no interstitial and no rewarded video are ever ready, and the
// banner only writes its log lines ("Show Banner", "Hide Banner").
// Assumes: main thread only; real time is the world's realtimeSinceStartup.
#pragma once

#include <functional>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/services/AdShowResult.h"

class AdController : public platform::Component {
public:
    // The live facade, created on an object that survives scene loads when there is none.
    static AdController& Instance(platform::World& world);

    // Asks the networks to load an interstitial and a rewarded video.
    void LoadAd();
    // True when a rewarded video can be shown now.
    bool CheckVideoRewardReady();
    // Paced full-screen ad; callback (may be null) runs when it closes or at once when none shows.
    void ShowInterstitial(std::function<void()> callback);
    // The "closed" action handed to a network with an interstitial.
    void CallBackInterstitialClose();
    // Shows a ready rewarded video; callBack receives its outcome.
    void ShowVideoReward(std::function<void(platform::AdShowResult)> callBack);
    void ShowBanner();
    void HideBanner();

    void Awake() override;
    void OnDestroy() override;

    // The completion action of the last interstitial request that passed the pacing gate.
    std::function<void()> callbackInterstitialCompleted;

    static void ResetStatics();

private:
    static inline platform::Ref<AdController> _instance;
};
