// Context: the game's process-wide state — the stage to play, the start-up moments, the reward
// action of the last rewarded video. The rewarded-video request itself is ads/RewardedVideo.
//
// Guarantees: plain statics, registered with ProcessStatics (the test harness resets them before
// each test).
// currentLevel 0 stands for stage 1 (the battle reads it so).
#pragma once

#include <functional>

#include "platform/ProcessStatics.h"

namespace platform {
class World;
}

class Context {
public:
    static inline bool IsInit = false;
    static inline const bool _resetIsInit = platform::ProcessStatics::Register("Context::IsInit", IsInit);
    static inline float timeStartGame = 0;
    static inline const bool _resetTimeStartGame =
        platform::ProcessStatics::Register("Context::timeStartGame", timeStartGame);
    static inline float timeStartAds = 0;
    static inline const bool _resetTimeStartAds =
        platform::ProcessStatics::Register("Context::timeStartAds", timeStartAds);
    // Stage to play, 1..100; 0 is read as 1.
    static inline int currentLevel = 0;
    static inline const bool _resetCurrentLevel =
        platform::ProcessStatics::Register("Context::currentLevel", currentLevel);
    // The reward of the most recent rewarded-video request that reached a network.
    static inline std::function<void()> callBackVideo;
    static inline const bool _resetCallBackVideo =
        platform::ProcessStatics::Register("Context::callBackVideo", callBackVideo);

    // The once-per-process start-up: start moments, remote fetch, promotion list from its cache,
    // Facebook, reminders, ad preload — in that order; does nothing once IsInit is true. It
    // reaches the services above the settings, so it is defined with the start-up routine in
    // frontend/ContextInit.cpp.
    static void Init(platform::World& world);
    // Rebuilds the promotion list from its cached document (also frontend/ContextInit.cpp).
    static void LoadConfigFromCache(platform::World& world);
};
