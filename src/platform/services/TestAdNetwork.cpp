// TestAdNetwork: records calls and replays the scripted network's events on Deliver.
#include "platform/services/TestAdNetwork.h"

namespace platform {
namespace {

std::string Child(const AdRequest& request) { return request.childDirected ? "child=1" : "child=0"; }

// Unset handlers are skipped, so a test can supply just those it watches.
template <typename... Args, typename Handler>
void Fire(const Handler& handler, Args&&... args) {
    if (handler) handler(std::forward<Args>(args)...);
}

}  // namespace

int TestAdNetwork::Deliver() {
    std::deque<std::function<void()>> now;
    // Swapped out first: an event that queues another fills the new _queue, so if A queues B this
    // call returns 1 and B waits for the next Deliver.
    now.swap(_queue);
    int count = 0;
    for (auto& event : now) {
        event();
        ++count;
    }
    return count;
}

void TestAdNetwork::QueueFor(Slot& slot, SlotEvent event) {
    // Copied when queued and compared when run: an event queued at generation 1 is dropped once a
    // create or destroy has made it 2.
    const int generation = slot.generation;
    Slot* target = &slot;
    Queue([target, generation, event = std::move(event)] {
        const std::function<bool()> alive = [&] { return target->exists && target->generation == generation; };
        if (!alive()) return;
        const AdEvents events = target->events;
        event(*target, events, alive);
    });
}

void TestAdNetwork::Initialize(const std::string& gameId, bool testMode) {
    Record("Initialize " + gameId + (testMode ? " test" : ""));
}

void TestAdNetwork::CreateBanner(const std::string& unitId, BannerPosition position, AdEvents events) {
    Record("CreateBanner " + unitId + (position == BannerPosition::Top ? " Top" : " Bottom"));
    // A new banner starts not loaded but visible, so it shows once a load fills, unless hidden
    // before then. The higher generation drops events of the one before.
    _banner = Slot{true, false, true, _banner.generation + 1, std::move(events)};
}

// The outcome and message are fixed at the call, so changing script before Deliver does not alter
// this load. Without a created slot nothing is queued, and a failed load leaves the loaded flag as
// it was.
void TestAdNetwork::LoadSlot(Slot& slot, bool fills) {
    if (!slot.exists) return;
    const std::string message = script.failMessage;
    QueueFor(slot, [fills, message](Slot& loading, const AdEvents& events, const auto&) {
        if (fills) {
            loading.loaded = true;
            Fire(events.loaded);
        } else {
            Fire(events.failedToLoad, message);
        }
    });
}

void TestAdNetwork::LoadBanner(const AdRequest& request) {
    Record("LoadBanner " + Child(request));
    LoadSlot(_banner, script.bannerFills);
}

void TestAdNetwork::ShowBanner() {
    Record("ShowBanner");
    _banner.visible = true;
}

void TestAdNetwork::HideBanner() {
    Record("HideBanner");
    _banner.visible = false;
}

void TestAdNetwork::DestroyBanner() {
    Record("DestroyBanner");
    // Destroying counts up as well: create, destroy, create gives 1, 2, 3, so an event of the
    // first banner cannot match the second.
    _banner = Slot{false, false, true, _banner.generation + 1, {}};
}

void TestAdNetwork::CreateInterstitial(const std::string& unitId, AdEvents events) {
    Record("CreateInterstitial " + unitId);
    _interstitial = Slot{true, false, true, _interstitial.generation + 1, std::move(events)};
}

void TestAdNetwork::LoadInterstitial(const AdRequest& request) {
    Record("LoadInterstitial " + Child(request));
    LoadSlot(_interstitial, script.interstitialFills);
}

void TestAdNetwork::ShowInterstitial() {
    Record("ShowInterstitial");
    if (!IsInterstitialLoaded()) return;
    // Cleared at the call, not on delivery, so a second show before another load is recorded but
    // queues nothing.
    _interstitial.loaded = false;
    const bool clicked = script.interstitialClicked;
    QueueFor(_interstitial, [clicked](Slot&, const AdEvents& events, const std::function<bool()>& alive) {
        Fire(events.opened);
        // The opened handler may destroy or replace the interstitial, so alive is asked again
        // before each later event.
        if (clicked && alive()) Fire(events.leftApplication);
        if (alive()) Fire(events.closed);
    });
}

void TestAdNetwork::DestroyInterstitial() {
    Record("DestroyInterstitial");
    _interstitial = Slot{false, false, true, _interstitial.generation + 1, {}};
}

void TestAdNetwork::SetRewardedVideoEvents(RewardedVideoEvents events) {
    Record("SetRewardedVideoEvents");
    _rewarded = std::move(events);
}

// Rewarded video has no slot or generation: handlers are looked up when the event runs, so ones
// set after this call still receive it. The loaded flag turns true on delivery, and a failure
// leaves it unchanged.
void TestAdNetwork::LoadRewardedVideo(const AdRequest& request, const std::string& unitId) {
    Record("LoadRewardedVideo " + unitId + " " + Child(request));
    const bool fills = script.rewardedFills;
    const std::string message = script.failMessage;
    Queue([this, fills, message] {
        const RewardedVideoEvents events = _rewarded;
        if (fills) {
            _rewardedLoaded = true;
            Fire(events.loaded);
        } else {
            Fire(events.failedToLoad, message);
        }
    });
}

void TestAdNetwork::ShowRewardedVideo() {
    Record("ShowRewardedVideo");
    if (!_rewardedLoaded) return;
    _rewardedLoaded = false;
    const bool finished = script.rewardedOutcome == AdShowResult::Finished;
    const double amount = script.rewardAmount;
    const std::string type = script.rewardType;
    Queue([this, finished, amount, type] {
        const RewardedVideoEvents events = _rewarded;
        Fire(events.opened);
        Fire(events.started);
        // Finished gives opened, started, rewarded, closed; another outcome leaves out rewarded.
        if (finished) Fire(events.rewarded, amount, type);
        Fire(events.closed);
    });
}

bool TestAdNetwork::IsPlacementReady(const std::string& placement) const {
    const auto it = script.placementReady.find(placement);
    return it != script.placementReady.end() && it->second;
}

// A placement that is not ready returns false and never calls finished. A ready one without a
// scripted result ends as Finished, reported through the queue.
bool TestAdNetwork::ShowPlacement(const std::string& placement, std::function<void(AdShowResult)> finished) {
    Record("ShowPlacement " + placement);
    if (!IsPlacementReady(placement)) return false;
    const auto it = script.placementResult.find(placement);
    const AdShowResult result = it == script.placementResult.end() ? AdShowResult::Finished : it->second;
    Queue([finished = std::move(finished), result] { Fire(finished, result); });
    return true;
}

}  // namespace platform
