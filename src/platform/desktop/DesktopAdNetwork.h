// DesktopAdNetwork: an ad network of the desktop build that shows its ads inside the game's
// window, so that every branch of the game's ad flows can be played by a person and driven by a
// script. One instance per network; each draws on a canvas of its own, above everything.
//
// What it shows, each ad marked as a simulated one with the network's name:
// - the banner: a strip along the bottom edge, shown once loaded unless hidden; a tap on it is a
//   click-through (leftApplication);
// - the interstitial: a full-screen card; its close control "AdClose" appears closeDelaySeconds
//   after it opened; a tap on the card is a click-through;
// - the rewarded video, and every named placement: a full-screen video with a visible countdown
//   of videoSeconds; "AdClose" is there all along. Closed before the end it was closed early (no
//   reward; a placement finishes Skipped); at the end the reward is given and the video closes
//   by itself (a placement finishes Finished).
// Per run (Config::mode): Fill — every load completes loadSeconds after it was asked for, and
// placements are ready loadSeconds after Initialize and after each show; None — nothing ever
// loads and no placement is ever ready; Fail — every load fails with failMessage loadSeconds
// after it was asked for, and no placement is ever ready.
//
// Guarantees: all timing is on the world's real time (the manual clock headless), so ads run on
// while the game is paused; events and finish handlers run from the view's Update, never inside
// the call that caused them; events of a destroyed or replaced banner or interstitial never
// arrive; a shown ad reports its end exactly once.
// Assumes: the world outlives this object (declare it after the world); main thread only.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/services/IAdNetwork.h"

namespace platform {

class World;
class GameObject;
class Image;
class Text;
class RectTransform;

class DesktopAdNetwork : public IAdNetwork {
public:
    enum class Mode { Fill, None, Fail };

    struct Config {
        // Shown on every ad ("AdMob", "Unity Ads").
        std::string name = "Ad network";
        Mode mode = Mode::Fill;
        double loadSeconds = 1;
        double videoSeconds = 5;
        double closeDelaySeconds = 1;
        std::string failMessage = "No fill";
        // Canvas order: above every canvas of the game.
        int sortingOrder = 1000;
        // A picture of the advertised product, by sprite name (optional).
        std::string artSprite;
        Color accent{0.26f, 0.56f, 0.78f, 1};
    };

    // "fill", "none" or "fail"; nothing for anything else.
    static std::optional<Mode> ParseMode(std::string_view text);

    DesktopAdNetwork(World& world, Config config);
    ~DesktopAdNetwork() override;
    DesktopAdNetwork(const DesktopAdNetwork&) = delete;
    DesktopAdNetwork& operator=(const DesktopAdNetwork&) = delete;

    const Config& Settings() const { return _config; }
    // What this network shows now: "none", "banner", "interstitial" or "video".
    const char* Showing() const;
    // Closes the full-screen ad on show, as its close control does; false when none is open or
    // the interstitial's control has not appeared yet.
    bool Close();

    void Initialize(const std::string& gameId, bool testMode) override;
    void CreateBanner(const std::string& unitId, BannerPosition position, AdEvents events) override;
    void LoadBanner(const AdRequest& request) override;
    void ShowBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    bool IsBannerLoaded() const override { return _banner.exists && _banner.loaded; }
    void CreateInterstitial(const std::string& unitId, AdEvents events) override;
    void LoadInterstitial(const AdRequest& request) override;
    bool IsInterstitialLoaded() const override { return _interstitial.exists && _interstitial.loaded; }
    void ShowInterstitial() override;
    void DestroyInterstitial() override;
    void SetRewardedVideoEvents(RewardedVideoEvents events) override;
    void LoadRewardedVideo(const AdRequest& request, const std::string& unitId) override;
    bool IsRewardedVideoLoaded() const override { return _rewardedLoaded; }
    void ShowRewardedVideo() override;
    bool IsPlacementReady(const std::string& placement) const override;
    bool ShowPlacement(const std::string& placement, std::function<void(AdShowResult)> finished) override;

    // Completes due loads, ends videos, runs queued events and refreshes the picture; the view
    // calls it every frame.
    void Tick();

private:
    struct Slot {
        bool exists = false;
        bool loaded = false;
        bool visible = true;
        int generation = 0;
        double loadAt = -1;  // real time a load completes; -1: none under way
        AdEvents events;
    };
    enum class FullScreen { None, Interstitial, Rewarded, Placement };

    double Now() const;
    // When a load asked for now completes (-1: never).
    double LoadDue() const;
    void CompleteLoad(Slot& slot);
    // Queues an event of a slot; dropped if the slot is replaced or destroyed before it runs.
    void QueueFor(const Slot& slot, std::function<void(const AdEvents&)> event);
    void EndVideo(bool watched);
    void BuildView();
    void RefreshView();

    World& _world;
    Config _config;
    Slot _banner;
    Slot _interstitial;
    RewardedVideoEvents _rewarded;
    bool _rewardedLoaded = false;
    double _rewardedLoadAt = -1;
    double _initializedAt = -1;
    std::map<std::string, double> _placementReadyAt;

    FullScreen _show = FullScreen::None;
    double _shownAt = 0;
    std::string _placement;
    std::function<void(AdShowResult)> _finished;
    std::vector<std::function<void()>> _queue;

    Ref<GameObject> _root;
    Ref<GameObject> _bannerView;
    Ref<GameObject> _cardView;
    Ref<GameObject> _videoView;
    Ref<GameObject> _closeView;
    Ref<Text> _videoTitle;
    Ref<Text> _countdown;
    Ref<Image> _progress;
    Ref<RectTransform> _videoArt;
};

}  // namespace platform
