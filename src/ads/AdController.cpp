// The facade's pacing and network order are final; the networks are not wired in yet, so both
// report nothing loaded. Every branch that would reach a network is therefore the "nothing
// shown" branch, which runs the caller's completion action at once.
#include "ads/AdController.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "settings/Context.h"
#include "settings/DataManager.h"

AdController& AdController::Instance(platform::World& world) {
    if (auto* live = _instance.Get()) return *live;
    if (auto* found = world.FindObjectOfType<AdController>(true)) {
        _instance = found;
        return *found;
    }
    auto* object = world.CreateObject("AdController");
    world.DontDestroyOnLoad(object);
    auto* made = object->AddComponent<AdController>();
    _instance = made;
    return *made;
}

void AdController::Awake() {
    if (auto* live = _instance.Get(); live && live != this) {
        world().Destroy(this);
        return;
    }
    if (!_instance) {
        _instance = this;
        if (!gameObject().transform().Parent()) world().DontDestroyOnLoad(&gameObject());
    }
}

void AdController::OnDestroy() {
    if (_instance.Get() == this) _instance = nullptr;
}

void AdController::LoadAd() {}

bool AdController::CheckVideoRewardReady() { return false; }

void AdController::ShowInterstitial(std::function<void()> callback) {
    auto nothingShown = [&] {
        if (callback) callback();
    };
    if (DataManager::ShowAd() == 0) return nothingShown();
    float elapsed = static_cast<float>(time().realtimeSinceStartup) - Context::timeStartAds;
    if (elapsed < DataManager::DelayFullBanner()) return nothingShown();
    if (DataManager::CheckShowAd() == 0) return nothingShown();
    callbackInterstitialCompleted = callback;
    HideBanner();
    nothingShown();
}

void AdController::CallBackInterstitialClose() {
    if (callbackInterstitialCompleted) callbackInterstitialCompleted();
}

void AdController::ShowVideoReward(std::function<void(platform::AdShowResult)>) { HideBanner(); }

void AdController::ShowBanner() { platform::LogInfo("Show Banner"); }

void AdController::HideBanner() { platform::LogInfo("Hide Banner"); }

void AdController::ResetStatics() { _instance = nullptr; }
