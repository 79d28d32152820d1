// IAdNetwork: one advertising network as the game's ad placements use it.
//
// Two styles, because the game's two networks work in two styles: the first serves a banner, an
// interstitial and a rewarded video, each reporting a stream of events (loaded, failed with a
// message, opened, rewarded, closed, left the application) from which the game draws its own
// conclusions and log lines; the second serves named placements ("video", "rewardedVideo") that
// are asked for readiness and shown with a finish handler taking an AdShowResult. A back-end may
// support either style or both; an unsupported one simply never loads or is never ready.
// Guarantees expected of every back-end: event handlers and finish handlers run on the main loop,
// never inside the call that caused them; the events of a destroyed or replaced banner or
// interstitial never arrive.
#pragma once

#include <functional>
#include <string>

#include "platform/services/AdShowResult.h"

namespace platform {

enum class BannerPosition { Top, Bottom };

// The height of the strip a bottom banner takes on the game's 1280 x 720 canvas: a screen that
// shows a banner keeps its controls above the strip, and a back-end fits its banner in it.
inline constexpr float kBannerStripHeight = 64;
// Upright, on the 720 x 1280 canvas: a phone's banner (50 CSS px on a phone 390 px wide).
inline constexpr float kUprightBannerStripHeight = 92;

// What an ad request carries.
struct AdRequest {
    // Tags the request for child-directed treatment.
    bool childDirected = false;
};

// Handlers of a banner's or an interstitial's events; any may be left empty (the defaults let
// designated initialisers name only the handlers they need).
struct AdEvents {
    std::function<void()> loaded = {};
    std::function<void(const std::string& message)> failedToLoad = {};
    std::function<void()> opened = {};
    std::function<void()> closed = {};
    // The player clicked the ad and is leaving the game.
    std::function<void()> leftApplication = {};
};

// Handlers of the rewarded video's events; any may be left empty.
struct RewardedVideoEvents {
    std::function<void()> loaded = {};
    std::function<void(const std::string& message)> failedToLoad = {};
    std::function<void()> opened = {};
    std::function<void()> started = {};
    // Watched to the end; arrives before `closed`.
    std::function<void(double amount, const std::string& type)> rewarded = {};
    std::function<void()> closed = {};
    std::function<void()> leftApplication = {};
};

class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;

    // Starts the network with the maker's game identifier; placements become ready later.
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;

    // Creates the banner of an ad unit at a screen edge, destroying any earlier banner.
    virtual void CreateBanner(const std::string& unitId, BannerPosition position, AdEvents events) = 0;
    // Loads the banner created last; it shows itself once loaded.
    virtual void LoadBanner(const AdRequest& request) = 0;
    // Shows the banner again after HideBanner.
    virtual void ShowBanner() = 0;
    // Hides the banner; it stays loaded for the next ShowBanner.
    virtual void HideBanner() = 0;
    // Destroys the banner; none of its events arrive afterwards.
    virtual void DestroyBanner() = 0;
    // True when a banner exists and has loaded.
    virtual bool IsBannerLoaded() const = 0;

    // Creates an interstitial of an ad unit, destroying any earlier one.
    virtual void CreateInterstitial(const std::string& unitId, AdEvents events) = 0;
    // Loads the interstitial created last.
    virtual void LoadInterstitial(const AdRequest& request) = 0;
    // True when an interstitial exists and has loaded.
    virtual bool IsInterstitialLoaded() const = 0;
    // Shows the loaded interstitial full screen; `closed` follows when the player leaves it.
    virtual void ShowInterstitial() = 0;
    // Destroys the interstitial; none of its events arrive afterwards.
    virtual void DestroyInterstitial() = 0;

    // Sets the handlers of the network's one shared rewarded video, replacing earlier ones.
    virtual void SetRewardedVideoEvents(RewardedVideoEvents events) = 0;
    // Loads the rewarded video of an ad unit.
    virtual void LoadRewardedVideo(const AdRequest& request, const std::string& unitId) = 0;
    // True when the rewarded video has loaded and not been shown since.
    virtual bool IsRewardedVideoLoaded() const = 0;
    // Shows the loaded rewarded video; `rewarded` arrives only when it is watched to the end.
    virtual void ShowRewardedVideo() = 0;

    // True when the named placement has an ad ready to show.
    virtual bool IsPlacementReady(const std::string& placement) const = 0;
    // Shows the placement's ad and runs `finished` once when it is over; false, and nothing runs,
    // when the placement has no showable ad.
    virtual bool ShowPlacement(const std::string& placement, std::function<void(AdShowResult)> finished) = 0;
};

}  // namespace platform
