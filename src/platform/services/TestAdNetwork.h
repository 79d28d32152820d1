// TestAdNetwork: a scripted ad network for tests.
//
// Guarantees: every call is recorded, in order, as one line of text (see Calls); nothing happens
// inside a call except recording and state changes: the events a real network would send later
// (a load finishing, a shown ad ending) are queued and run by Deliver, in the order they were
// caused, so a test decides exactly when "later" is. Events of a banner or interstitial that was
// destroyed or replaced before Deliver are dropped, as with a real network.
// Assumes: the test sets `script` before the calls it is meant to affect.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/services/IAdNetwork.h"

namespace platform {

class TestAdNetwork : public IAdNetwork {
public:
    struct Script {
        // Whether loads succeed; a failed load reports `failMessage`.
        bool bannerFills = true;
        bool interstitialFills = true;
        bool rewardedFills = true;
        std::string failMessage = "No fill";
        // The player clicks through a shown interstitial or banner (leftApplication is sent).
        bool interstitialClicked = false;
        // How a shown rewarded video ends: Finished (rewarded, then closed) or Skipped (closed).
        AdShowResult rewardedOutcome = AdShowResult::Finished;
        double rewardAmount = 1;
        std::string rewardType = "reward";
        // Readiness and finish result of each named placement (absent: not ready).
        std::map<std::string, bool> placementReady;
        std::map<std::string, AdShowResult> placementResult;
    };

    TestAdNetwork() = default;
    TestAdNetwork(const TestAdNetwork&) = delete;
    TestAdNetwork& operator=(const TestAdNetwork&) = delete;

    Script script;

    // Runs the events queued so far (not those they queue in turn); returns how many ran.
    int Deliver();
    // Every call so far, e.g. "CreateBanner unit-1 Bottom", "LoadBanner child=1", "ShowInterstitial".
    const std::vector<std::string>& Calls() const { return _calls; }
    // True when the last recorded call equals `call`.
    bool LastCallIs(const std::string& call) const { return !_calls.empty() && _calls.back() == call; }
    // Forgets the recorded calls.
    void ClearCalls() { _calls.clear(); }
    // True while a loaded banner is on screen.
    bool IsBannerVisible() const { return _banner.exists && _banner.loaded && _banner.visible; }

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

private:
    struct Slot {
        bool exists = false;
        bool loaded = false;
        bool visible = true;
        int generation = 0;
        AdEvents events;
    };

    void Record(std::string call) { _calls.push_back(std::move(call)); }
    // Queues events of a slot. They are dropped if the slot is replaced or destroyed before they
    // run; `alive` tells a handler sequence whether an earlier handler has done so. Handlers are
    // called from a copy, so a handler may replace the slot it was called for.
    using SlotEvent = std::function<void(Slot&, const AdEvents&, const std::function<bool()>& alive)>;
    void QueueFor(Slot& slot, SlotEvent event);
    // Queues the load of a created slot: it fills or fails as scripted.
    void LoadSlot(Slot& slot, bool fills);
    void Queue(std::function<void()> event) { _queue.push_back(std::move(event)); }

    Slot _banner;
    Slot _interstitial;
    RewardedVideoEvents _rewarded;
    bool _rewardedLoaded = false;
    std::deque<std::function<void()>> _queue;
    std::vector<std::string> _calls;
};

}  // namespace platform
