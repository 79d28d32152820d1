// DesktopAdNetwork: the simulated ads, their timers and their picture.
//
// The picture is ordinary UI on a scene-surviving canvas, so the game's renderer draws it, its
// screenshots show it, and the event system delivers taps on "AdClose" like any other button;
// the full-screen panels take every touch, so nothing of the game beneath reacts while an ad is
// open. The view's Update drives the network: loads complete, videos end and queued events run
// there, once a frame.
#include "platform/desktop/DesktopAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/PortraitLayout.h"
#include "platform/ui/UI.h"

namespace platform {
namespace {

// Sits on the root object and gives the network its turn in every frame. The pointer is not owned:
// the network's destructor clears it.
class DesktopAdView : public Component {
public:
    DesktopAdNetwork* network = nullptr;
    void Update() override {
        if (network) network->Tick();
    }
};

GameObject* UiObject(World& world, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    auto* o = world.CreateObject(name, &parent.transform());
    o->AddComponent<RectTransform>()->Place(anchor, position, size);
    return o;
}

GameObject* Stretched(World& world, const std::string& name, GameObject& parent) {
    auto* o = world.CreateObject(name, &parent.transform());
    o->AddComponent<RectTransform>()->Stretch();
    return o;
}

Image* Fill(GameObject& o, Color color, const std::string& sprite = "") {
    auto* image = o.AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    return image;
}

Text* Label(World& world, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size,
            const std::string& text, int fontSize, Color color, bool bold = false) {
    auto* t = UiObject(world, name, parent, anchor, position, size)->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->bold = bold;
    return t;
}

// The "SIMULATED AD" badge every ad wears.
void Badge(World& world, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size, int fontSize) {
    auto* badge = UiObject(world, "AdBadge", parent, anchor, position, size);
    Fill(*badge, {0.85f, 0.27f, 0.18f, 1})->raycastTarget = false;
    auto* text =
        Label(world, "AdBadgeText", *badge, {0.5f, 0.5f}, {0, 0}, size, "SIMULATED AD", fontSize, Color::White(), true);
    // Upright and compact, a reference pixel is about half a CSS pixel on a phone: the badge stays
    // readable.
    Vec2 upright{std::max(size.x, 220.0f), std::max(size.y, 44.0f)};
    // It grows away from the edge it is anchored to, so it stays clear of it.
    const float away = anchor.x == 0 ? 1.0f : anchor.x == 1 ? -1.0f : 0.0f;
    // Half of the added width is added to the position, so the edge facing the anchor stays put.
    // The banner's badge, 160 wide at x = 100, becomes 220 wide at 130: its left edge is 20 before
    // and after. Anchored right, the shift is negative; with any other anchor it is 0 and the
    // badge widens both ways.
    badge->AddComponent<PortraitLayout>()->PortraitAndCompact().Place(
        anchor, {position.x + away * (upright.x - size.x) / 2, position.y}, upright);
    // The text has a rectangle of its own that does not follow the badge, so it needs the same
    // upright size here.
    text->gameObject().AddComponent<PortraitLayout>()->PortraitAndCompact().Size(upright).Font(std::max(fontSize, 24));
}

constexpr Color kInk{0.13f, 0.11f, 0.10f, 1};
constexpr Color kPaper{0.96f, 0.94f, 0.89f, 1};
constexpr Color kNight{0.07f, 0.09f, 0.13f, 1};
constexpr float kBannerHeight = kBannerStripHeight;
constexpr float kUprightBannerHeight = kUprightBannerStripHeight;
constexpr float kVideoWidth = 960, kVideoHeight = 540;
constexpr float kArtTravel = 700;

}  // namespace

// The match is exact, case included; any other text gives nullopt, which leaves the choice of a
// default to the caller.
std::optional<DesktopAdNetwork::Mode> DesktopAdNetwork::ParseMode(std::string_view text) {
    if (text == "fill") return Mode::Fill;
    if (text == "none") return Mode::None;
    if (text == "fail") return Mode::Fail;
    return std::nullopt;
}

DesktopAdNetwork::DesktopAdNetwork(World& world, Config config) : _world(world), _config(std::move(config)) {
    BuildView();
}

// The view is cut loose before its object goes, so no Update can reach a network being destroyed.
// An ad event must not delete the network: events run from Tick, inside the view's Update, and
// DestroyImmediate forbids destroying an object whose own update is running. The world must still
// exist here.
DesktopAdNetwork::~DesktopAdNetwork() {
    if (auto* root = _root.Get()) {
        if (auto* view = root->GetComponent<DesktopAdView>()) view->network = nullptr;
        _world.DestroyImmediate(root);
    }
}

// Real time, not game time, so loads and videos go on while the time scale is 0.
double DesktopAdNetwork::Now() const { return _world.time().realtimeSinceStartup; }

// -1 means that no load is pending, so in mode None a request is never answered, neither loaded
// nor failed. Fill and Fail both wait loadSeconds; CompleteLoad then tells them apart.
double DesktopAdNetwork::LoadDue() const { return _config.mode == Mode::None ? -1 : Now() + _config.loadSeconds; }

// A full-screen ad takes precedence over the banner, and RefreshView relies on that to hide the
// strip beneath one. The banner itself must exist, be loaded and not be hidden.
const char* DesktopAdNetwork::Showing() const {
    switch (_show) {
        case FullScreen::Interstitial: return "interstitial";
        case FullScreen::Rewarded:
        case FullScreen::Placement: return "video";
        case FullScreen::None: break;
    }
    return _banner.exists && _banner.loaded && _banner.visible ? "banner" : "none";
}

// Defers an event to the next Tick that takes the queue, so the game's handlers don't run inside
// its own call to the network. The slot is held by address and must be a member that outlives the
// queue. Its generation is noted too: if the ad is destroyed or created anew before the event
// runs, the numbers differ and the event is dropped.
void DesktopAdNetwork::QueueFor(const Slot& slot, std::function<void(const AdEvents&)> event) {
    const Slot* target = &slot;
    const int generation = slot.generation;
    _queue.push_back([target, generation, event = std::move(event)] {
        if (!target->exists || target->generation != generation) return;
        // A copy, because the handler may destroy or recreate the ad, which would replace the
        // functions in the slot while one of them is running.
        const AdEvents events = target->events;
        event(events);
    });
}

// --- the banner ---------------------------------------------------------------------------------

void DesktopAdNetwork::Initialize(const std::string&, bool) {
    // The first call fixes the moment from which placements count their first load; later calls
    // don't restart that wait.
    if (_initializedAt < 0) _initializedAt = Now();
}

void DesktopAdNetwork::CreateBanner(const std::string&, BannerPosition, AdEvents events) {
    // The new slot starts unloaded and visible, with no load pending. Raising the generation cuts
    // off events still queued for the banner it replaces.
    _banner = Slot{true, false, true, _banner.generation + 1, -1, std::move(events)};
}

void DesktopAdNetwork::LoadBanner(const AdRequest&) {
    // Asking again restarts the wait but leaves `loaded` alone, so a banner already on screen
    // stays there during a reload.
    if (_banner.exists) _banner.loadAt = LoadDue();
}

// Just a flag: the strip appears or goes at the next RefreshView, and a hidden banner still loads
// and reports its events.
void DesktopAdNetwork::ShowBanner() { _banner.visible = true; }

void DesktopAdNetwork::HideBanner() { _banner.visible = false; }

void DesktopAdNetwork::DestroyBanner() { _banner = Slot{false, false, true, _banner.generation + 1, -1, {}}; }

// --- the interstitial ---------------------------------------------------------------------------

void DesktopAdNetwork::CreateInterstitial(const std::string&, AdEvents events) {
    // Replacing an interstitial that is on show takes it down without a closed event, and an
    // opened event still in the queue is dropped with the old generation.
    if (_show == FullScreen::Interstitial) _show = FullScreen::None;
    _interstitial = Slot{true, false, true, _interstitial.generation + 1, -1, std::move(events)};
}

void DesktopAdNetwork::LoadInterstitial(const AdRequest&) {
    // This is accepted even while an interstitial is on show, so the next one can load behind it;
    // showing that one must wait until the first has closed.
    if (_interstitial.exists) _interstitial.loadAt = LoadDue();
}

void DesktopAdNetwork::ShowInterstitial() {
    // A show that can't happen is ignored without an event: the ad must be loaded and no other
    // full-screen ad open. Showing uses up the load, so each show needs a new one.
    if (!IsInterstitialLoaded() || _show != FullScreen::None) return;
    _interstitial.loaded = false;
    _show = FullScreen::Interstitial;
    _shownAt = Now();
    QueueFor(_interstitial, [](const AdEvents& events) {
        if (events.opened) events.opened();
    });
}

void DesktopAdNetwork::DestroyInterstitial() {
    if (_show == FullScreen::Interstitial) _show = FullScreen::None;
    _interstitial = Slot{false, false, true, _interstitial.generation + 1, -1, {}};
}

// --- the rewarded video and the placements -------------------------------------------------------

void DesktopAdNetwork::SetRewardedVideoEvents(RewardedVideoEvents events) { _rewarded = std::move(events); }

void DesktopAdNetwork::LoadRewardedVideo(const AdRequest&, const std::string&) {
    // With a video already loaded the request does nothing, and no second loaded event comes.
    // While a load is pending, it restarts the wait.
    if (!_rewardedLoaded) _rewardedLoadAt = LoadDue();
}

void DesktopAdNetwork::ShowRewardedVideo() {
    if (!_rewardedLoaded || _show != FullScreen::None) return;
    _rewardedLoaded = false;
    _show = FullScreen::Rewarded;
    _shownAt = Now();
    _queue.push_back([this] {
        // The events are read when the entry runs, so handlers set after the show still receive
        // it. They are copied because a handler may call SetRewardedVideoEvents.
        const RewardedVideoEvents events = _rewarded;
        if (events.opened) events.opened();
        if (events.started) events.started();
    });
}

// Placements load by themselves once Initialize has run. With initialization at 10 s and
// loadSeconds of 2, each is first ready at 12 s; after a play, the time stored by EndVideo counts
// instead. The 1e-9 absorbs rounding in these sums. Modes None and Fail never make one ready.
bool DesktopAdNetwork::IsPlacementReady(const std::string& placement) const {
    if (_config.mode != Mode::Fill || _initializedAt < 0) return false;
    if (_show == FullScreen::Placement && _placement == placement) return false;
    const auto it = _placementReadyAt.find(placement);
    const double readyAt = it == _placementReadyAt.end() ? _initializedAt + _config.loadSeconds : it->second;
    return Now() + 1e-9 >= readyAt;
}

// On false nothing starts and `finished` is not called. On true EndVideo queues its one call, with
// the result, when the video ends or is closed.
bool DesktopAdNetwork::ShowPlacement(const std::string& placement, std::function<void(AdShowResult)> finished) {
    if (!IsPlacementReady(placement) || _show != FullScreen::None) return false;
    _show = FullScreen::Placement;
    _shownAt = Now();
    _placement = placement;
    _finished = std::move(finished);
    return true;
}

// Returns whether an ad was closed. An interstitial refuses until closeDelaySeconds have passed,
// while a video may be closed at any time but counts as watched only after its full length: with
// videoSeconds of 5 and a start at 20 s, closing at 23 s is a skip.
bool DesktopAdNetwork::Close() {
    switch (_show) {
        case FullScreen::None: return false;
        case FullScreen::Interstitial:
            if (Now() + 1e-9 < _shownAt + _config.closeDelaySeconds) return false;
            _show = FullScreen::None;
            QueueFor(_interstitial, [](const AdEvents& events) {
                if (events.closed) events.closed();
            });
            break;
        case FullScreen::Rewarded:
        case FullScreen::Placement: EndVideo(Now() + 1e-9 >= _shownAt + _config.videoSeconds); break;
    }
    // Redrawn at once, so the ad is gone from the picture without waiting for the next Tick.
    RefreshView();
    return true;
}

// A video that ends, watched or closed early, reports once: the state is left first, so a second
// close or a late timer finds nothing on show.
void DesktopAdNetwork::EndVideo(bool watched) {
    const FullScreen shown = _show;
    _show = FullScreen::None;
    if (shown == FullScreen::Rewarded) {
        // The reward is reported before the close, so a closed handler can already tell whether it
        // was earned. A video closed early gives the closed event alone.
        _queue.push_back([this, watched] {
            const RewardedVideoEvents events = _rewarded;
            if (watched && events.rewarded) events.rewarded(1, "coins");
            if (events.closed) events.closed();
        });
    } else if (shown == FullScreen::Placement) {
        // The next load starts when the video ends, watched or skipped: ending at 30 s with
        // loadSeconds of 2 makes this placement ready again at 32 s.
        _placementReadyAt[_placement] = Now() + _config.loadSeconds;
        // The callback moves into the queue entry, so another ShowPlacement before the next Tick
        // can store its own without losing this result.
        auto finished = std::move(_finished);
        _finished = nullptr;
        const AdShowResult result = watched ? AdShowResult::Finished : AdShowResult::Skipped;
        _queue.push_back([finished = std::move(finished), result] {
            if (finished) finished(result);
        });
    }
}

// --- the frame -------------------------------------------------------------------------------------

void DesktopAdNetwork::CompleteLoad(Slot& slot) {
    // The order matters, since the handlers may call back into the network. The pending time is
    // cleared first, so a retry asked for in failedToLoad keeps its new due time. `loaded` is set
    // before the loaded event, so that handler can show the ad right away. The events are copied
    // in case the handler recreates the slot.
    slot.loadAt = -1;
    const AdEvents events = slot.events;
    if (_config.mode == Mode::Fill) {
        slot.loaded = true;
        if (events.loaded) events.loaded();
    } else if (events.failedToLoad) {
        events.failedToLoad(_config.failMessage);
    }
}

void DesktopAdNetwork::Tick() {
    // The queue is swapped out before it runs: handlers may queue more events, and pushing onto
    // the vector being walked would invalidate the walk. What they add waits for the next Tick.
    std::vector<std::function<void()>> now;
    now.swap(_queue);
    for (auto& event : now) event();

    const double t = Now() + 1e-9;
    if (_banner.exists && _banner.loadAt >= 0 && t >= _banner.loadAt) CompleteLoad(_banner);
    if (_interstitial.exists && _interstitial.loadAt >= 0 && t >= _interstitial.loadAt) CompleteLoad(_interstitial);
    if (_rewardedLoadAt >= 0 && t >= _rewardedLoadAt) {
        // Same order as in CompleteLoad, for the same reasons; the rewarded video has no slot, so
        // its state lies in members of its own.
        _rewardedLoadAt = -1;
        const RewardedVideoEvents events = _rewarded;
        if (_config.mode == Mode::Fill) {
            _rewardedLoaded = true;
            if (events.loaded) events.loaded();
        } else if (events.failedToLoad) {
            events.failedToLoad(_config.failMessage);
        }
    }
    // Videos end by themselves here; an interstitial stays until it is closed, destroyed or
    // replaced.
    if ((_show == FullScreen::Rewarded || _show == FullScreen::Placement) && t >= _shownAt + _config.videoSeconds)
        EndVideo(true);
    // Last, so the picture already shows what the events, loads and video end of this Tick
    // changed.
    RefreshView();
}

// --- the picture -------------------------------------------------------------------------------------

void DesktopAdNetwork::BuildView() {
    auto* root = _world.CreateObject("AdSimulator " + _config.name);
    _world.DontDestroyOnLoad(root);
    root->AddComponent<Canvas>()->sortingOrder = _config.sortingOrder;
    root->AddComponent<DesktopAdView>()->network = this;
    _root = root;
    const Color accent = _config.accent;

    // The banner: a full-width strip along the bottom edge.
    auto* banner = UiObject(_world, "AdBanner", *root, {0.5f, 0}, {0, kBannerHeight / 2}, {1280, kBannerHeight});
    // The strip is placed by its centre, so half its height puts its lower edge on the screen's
    // edge, in the taller upright form too.
    banner->AddComponent<PortraitLayout>()->PortraitAndCompact().Place({0.5f, 0}, {0, kUprightBannerHeight / 2},
                                                                       {1280, kUprightBannerHeight});
    Fill(*banner, {0.10f, 0.12f, 0.16f, 0.97f});
    // The ads' bodies answer taps only: a key press never opens an ad.
    auto* bannerButton = banner->AddComponent<Button>();
    bannerButton->skipFocus = true;
    // A tap reports leftApplication and opens nothing. Going through QueueFor runs the handler
    // from Tick rather than inside the button's click.
    bannerButton->AddListener([this] {
        QueueFor(_banner, [](const AdEvents& events) {
            if (events.leftApplication) events.leftApplication();
        });
    });
    // Decorations are taken out of the raycast, so a tap on them falls through to the banner's
    // button.
    Fill(*UiObject(_world, "AdBannerEdge", *banner, {0.5f, 1}, {0, -2}, {1280, 4}), accent)->raycastTarget = false;
    Badge(_world, *banner, {0, 0.5f}, {100, 0}, {160, 34}, 16);
    if (!_config.artSprite.empty()) {
        // The art's left edge is at 216 - 24 = 192, 12 clear of the badge's right edge at 100 + 80
        // = 180. The grown badge, 220 wide at 130, ends at 240, so the compact position 276 puts
        // the art's edge at 252 and keeps the gap of 12.
        auto* art = UiObject(_world, "AdBannerArt", *banner, {0, 0.5f}, {216, 0}, {48, 48});
        // Beside the badge as it grows on a phone on its side (upright both lie off the screen).
        art->AddComponent<PortraitLayout>()->Compact().Place({0, 0.5f}, {276, 0});
        Fill(*art, Color::White(), _config.artSprite)->raycastTarget = false;
    }
    Label(_world, "AdBannerText", *banner, {0.5f, 0.5f}, {10, 0}, {720, 40},
          "Bricks & Steel: build a castle that lasts", 24, Color::White(), true);
    auto* network = Label(_world, "AdBannerNetwork", *banner, {1, 0.5f}, {-130, 0}, {240, 30}, _config.name + " banner",
                          18, {0.70f, 0.74f, 0.80f, 1});
    // Compact, readable on a phone on its side (upright it lies off the narrower screen).
    network->gameObject().AddComponent<PortraitLayout>()->Compact().Size({240, 36}).Font(24);
    // Each view is built whole and then switched off; RefreshView turns it on when its state calls
    // for it.
    banner->SetActive(false);
    _bannerView = banner;

    // The full-screen ads and their close control: one layer for the keys, where only the back
    // key works (Enter, Space or a pad's A, meant for the game, never skip a video).
    auto* fullScreen = Stretched(_world, "AdFullScreen", *root);
    fullScreen->AddComponent<InputLayer>()->keys = InputLayerKeys::BackOnly;

    // The interstitial: a card over a dimmed screen that takes every touch.
    auto* card = Stretched(_world, "AdInterstitial", *fullScreen);
    Fill(*card, {0, 0, 0, 0.82f});
    auto* frame = UiObject(_world, "AdCard", *card, {0.5f, 0.5f}, {0, 0}, {760, 480});
    Fill(*frame, kPaper);
    auto* frameButton = frame->AddComponent<Button>();
    frameButton->skipFocus = true;
    // A tap on the card does not close it: the ad stays on show until the close control or the
    // back key is used.
    frameButton->AddListener([this] {
        QueueFor(_interstitial, [](const AdEvents& events) {
            if (events.leftApplication) events.leftApplication();
        });
    });
    auto* header = UiObject(_world, "AdCardHeader", *frame, {0.5f, 1}, {0, -36}, {760, 72});
    Fill(*header, accent)->raycastTarget = false;
    Label(_world, "AdCardNetwork", *header, {0, 0.5f}, {190, 0}, {340, 40}, _config.name + " interstitial", 26,
          Color::White(), true);
    Badge(_world, *header, {1, 0.5f}, {-190, 0}, {180, 38}, 18);
    if (!_config.artSprite.empty()) {
        auto* art = UiObject(_world, "AdCardArt", *frame, {0.5f, 0.5f}, {0, 36}, {192, 192});
        Fill(*art, Color::White(), _config.artSprite)->raycastTarget = false;
    }
    Label(_world, "AdCardTitle", *frame, {0.5f, 0}, {0, 130}, {700, 48}, "Bricks & Steel", 40, kInk, true);
    Label(_world, "AdCardText", *frame, {0.5f, 0}, {0, 84}, {700, 36}, "Build a castle that lasts. Tap to learn more.",
          24, {0.35f, 0.32f, 0.29f, 1});
    auto* note = Label(_world, "AdCardNote", *frame, {0.5f, 0}, {0, 34}, {700, 28},
                       "A simulated ad of the desktop build: nothing is bought, opened or tracked.", 18,
                       {0.60f, 0.22f, 0.15f, 1});
    note->gameObject()
        .AddComponent<PortraitLayout>()
        ->PortraitAndCompact()
        .Place({0.5f, 0}, {0, 40}, {640, 64})
        .Font(24);
    card->SetActive(false);
    _cardView = card;

    // The video: a screen on black with the product driving across, a countdown and a bar.
    auto* video = Stretched(_world, "AdVideo", *fullScreen);
    // This backdrop keeps its raycast, unlike the fills laid over it, so it is what stops touches
    // during a video. It has no button, so a tap here does nothing.
    Fill(*video, {0.02f, 0.02f, 0.03f, 1});
    auto* screen = UiObject(_world, "AdVideoScreen", *video, {0.5f, 0.5f}, {0, 20}, {kVideoWidth, kVideoHeight});
    Fill(*screen, kNight)->raycastTarget = false;
    auto* ground = UiObject(_world, "AdVideoGround", *screen, {0.5f, 0}, {0, 90}, {kVideoWidth, 180});
    Fill(*ground, {0.16f, 0.20f, 0.14f, 1})->raycastTarget = false;
    if (!_config.artSprite.empty()) {
        auto* art = UiObject(_world, "AdVideoArt", *screen, {0.5f, 0}, {0, 220}, {144, 144});
        Fill(*art, Color::White(), _config.artSprite)->raycastTarget = false;
        // Without an art sprite this reference stays empty, which RefreshView checks before moving
        // the art.
        _videoArt = art->GetComponent<RectTransform>();
    }
    _videoTitle = Label(_world, "AdVideoTitle", *screen, {0.5f, 1}, {0, -60}, {900, 48},
                        _config.name + " rewarded video", 32, Color::White(), true);
    Badge(_world, *screen, {0, 1}, {110, -24}, {180, 36}, 18);
    _countdown = Label(_world, "AdVideoCountdown", *screen, {0.5f, 0.5f}, {0, 110}, {900, 80}, "", 56,
                       {1, 0.85f, 0.45f, 1}, true);
    auto* bar = UiObject(_world, "AdVideoBar", *video, {0.5f, 0}, {0, 60}, {kVideoWidth, 16});
    Fill(*bar, {0.25f, 0.25f, 0.28f, 1})->raycastTarget = false;
    auto* progress = UiObject(_world, "AdVideoProgress", *bar, {0.5f, 0.5f}, {0, 0}, {kVideoWidth, 16});
    _progress = Fill(*progress, accent);
    _progress->raycastTarget = false;
    video->SetActive(false);
    _videoView = video;

    // The close control, shared by the full-screen ads and drawn over them.
    auto* close = UiObject(_world, "AdClose", *fullScreen, {1, 1}, {-56, -56}, {72, 72});
    Fill(*close, {0, 0, 0, 0.7f});
    auto* closeButton = close->AddComponent<Button>();
    // The result of Close can be ignored: RefreshView keeps this control inactive until an
    // interstitial may be closed, so a refusal has nothing to show.
    closeButton->AddListener([this] { Close(); });
    // Keys and pads: the back key closes the ad once its close control is there.
    closeButton->isBack = true;
    auto* closeText =
        Label(_world, "AdCloseText", *close, {0.5f, 0.5f}, {0, 0}, {72, 72}, "X", 40, Color::White(), true);
    // A phone's finger, upright or on its side: 96 reference pixels are 48 CSS px on a small one.
    close->AddComponent<PortraitLayout>()->PortraitAndCompact().Place({1, 1}, {-64, -64}, {96, 96});
    closeText->gameObject().AddComponent<PortraitLayout>()->PortraitAndCompact().Size({96, 96}).Font(48);
    close->SetActive(false);
    _closeView = close;
}

void DesktopAdNetwork::RefreshView() {
    const double now = Now();
    const bool interstitial = _show == FullScreen::Interstitial;
    const bool video = _show == FullScreen::Rewarded || _show == FullScreen::Placement;
    auto set = [](const Ref<GameObject>& o, bool on) {
        // Runs every frame, so SetActive is called only on a real change; activating a UI object
        // also counts in the world's UiRevision, which readers use to know when their caches are
        // stale.
        if (auto* p = o.Get(); p && p->activeSelf() != on) p->SetActive(on);
    };
    set(_bannerView, std::string_view(Showing()) == "banner");
    set(_cardView, interstitial);
    set(_videoView, video);
    set(_closeView, video || (interstitial && now + 1e-9 >= _shownAt + _config.closeDelaySeconds));
    // The countdown, title, bar and art matter only to a video; while it is hidden they keep their
    // last values, rewritten before the next one is drawn.
    if (!video) return;
    // The floor keeps the divisions below from dividing by zero, and the clamp's bounds in order,
    // when videoSeconds is zero or less.
    const double length = std::max(_config.videoSeconds, 1e-6);
    const double elapsed = std::clamp(now - _shownAt, 0.0, length);
    // Rounded up, so the count reaches 0 only at the end: 1.2 s into a 5 s video leaves 3.8 and
    // shows 4. The 1e-9 stops a remainder a hair above 3 from showing as 4.
    const int left = static_cast<int>(std::ceil(length - elapsed - 1e-9));
    if (auto* t = _countdown.Get())
        t->text = _show == FullScreen::Rewarded || _placement != "video"
                      ? "Reward in " + std::to_string(left) + " s"
                      : "Video ends in " + std::to_string(left) + " s";
    if (auto* t = _videoTitle.Get())
        t->text = _config.name + (_show == FullScreen::Rewarded ? " rewarded video" : " video \"" + _placement + "\"");
    if (auto* bar = _progress.Get()) bar->fillAmount = static_cast<float>(elapsed / length);
    // The art crosses at an even pace from x = -350 through 0 at half time to 350 at the end; its
    // height of 220 is the one it was built with.
    if (auto* art = _videoArt.Get())
        art->anchoredPosition = {static_cast<float>(-kArtTravel / 2 + kArtTravel * elapsed / length), 220};
}

}  // namespace platform
