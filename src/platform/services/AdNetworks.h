// AdNetworks: the two ad networks the app hands to the game, as one world service (the world
// finds services by type, and both are IAdNetworks). Either may be null: that network then
// never has anything to show.
#pragma once

namespace platform {

class IAdNetwork;

struct AdNetworks {
    // Banner, interstitial and rewarded video, in the event style.
    IAdNetwork* admob = nullptr;
    // Named placements with readiness and a finish handler.
    IAdNetwork* unity = nullptr;
};

}  // namespace platform
