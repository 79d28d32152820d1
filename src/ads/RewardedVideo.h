// RewardedVideo: the rewarded-video request — the network and readiness checks with their
// messages, and the reward run when a video was watched to the end. The reward waiting for its
// outcome is process-wide state and stays in Context::callBackVideo.
//
// Guarantees: the reward runs only on a finished video; with no network or no video ready the
// request ends at its message and the previous reward is kept.
// Assumes: main thread only.
#pragma once

#include <functional>

#include "platform/services/AdShowResult.h"

namespace platform {
class World;
}

class RewardedVideo {
public:
    // Asks for a rewarded video; callback runs only when it was watched to the end.
    static void PlayVideoAd(platform::World& world, std::function<void()> callback);
    // Outcome of a shown rewarded video.
    static void HandleVideoReward(platform::AdShowResult obj);
};
