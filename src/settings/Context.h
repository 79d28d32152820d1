// Context: the game's process-wide state — the stage to play, the start-up moments, the reward
// action of the last rewarded video. The rewarded-video request itself is ads/RewardedVideo.
//
// Guarantees: plain statics, reset by ResetStatics (the test harness does it before each test).
// currentLevel 0 stands for stage 1 (the battle reads it so).
#pragma once

#include <functional>

class Context {
public:
    static inline bool IsInit = false;
    static inline float timeStartGame = 0;
    static inline float timeStartAds = 0;
    // Stage to play, 1..100; 0 is read as 1.
    static inline int currentLevel = 0;
    // The reward of the most recent rewarded-video request that reached a network.
    static inline std::function<void()> callBackVideo;

    static void ResetStatics();
};
