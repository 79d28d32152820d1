// Who receives the player's input, through the real battle scene with the desktop's simulated ad
// networks, on the manual clock: keys meant for the tank never press the interface, an ad takes
// only its back key, the focus stays where the player is, and a lost window focus pauses without
// an ad.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/GoogleAds.h"
#include "ads/UnityAds.h"
#include "app/Script.h"
#include "battle/GamePopup.h"
#include "battle/ManagerController.h"
#include "battle/PanelBoost.h"
#include "combat/Player.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/desktop/DesktopAdNetwork.h"
#include "platform/services/AdNetworks.h"
#include "platform/services/TestAnalytics.h"
#include "platform/services/TestOsBridge.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"
#include "settings/DataManager.h"
#include "support/GameFixture.h"

namespace testing_support {
namespace {

using platform::Device;
using platform::Key;

platform::DesktopAdNetwork::Config Network(const char* name, int order) {
    platform::DesktopAdNetwork::Config c;
    c.name = name;
    c.loadSeconds = 1;
    c.videoSeconds = 5;
    c.sortingOrder = order;
    return c;
}

class InputRoutingTest : public GameFixture {
protected:
    InputRoutingTest() : events(platform::EventSystem::Install(world)) {
        world.SetService<platform::AdNetworks>(&networks);
        world.SetService<platform::IAnalytics>(&analytics);
        world.SetService<platform::IOsBridge>(&os);
        // Interstitials whenever asked: no pacing delay.
        DataManager::SetShowAd(1);
        DataManager::SetCheckShowAd(1);
        DataManager::SetDelayFullBanner(0);
        SetMap(1, FixtureMap{}.Group("Terrain", 10, 10, 9).Json());
        LoadStage(1);
        GoogleAds::Instance(world).RequestRewardBasedVideo();
        GoogleAds::Instance(world).RequestInterstitialAds();
        Seconds(1.1);  // both loaded
    }

    void Press(Key key, Device from = Device::Keyboard) {
        world.InputState().QueueKey(key, true, from);
        Frames(1);
        world.InputState().QueueKey(key, false, from);
        Frames(1);
    }
    // Runs s seconds, tapping the key every `every` seconds (down one frame, then up), and calls
    // `watch` after every frame.
    void Mash(
        Key key, double s, double every, const std::function<void()>& watch = [] {}) {
        const int frames = static_cast<int>(s / kFrame + 0.5), period = static_cast<int>(every / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            if (i % period == 0) world.InputState().QueueKey(key, true);
            if (i % period == 1) world.InputState().QueueKey(key, false);
            Frames(1);
            watch();
        }
        world.InputState().QueueKey(key, false);
    }
    std::string Focused() const {
        auto* f = events.Focused();
        return f ? f->gameObject().name : "";
    }
    std::string Ad() const {
        for (auto* n : {&admob, &unity})
            if (std::string_view(n->Showing()) != "none") return n->Showing();
        return "none";
    }
    GamePopup* Popups() const { return Battle()->GamePopup.Get(); }
    bool Shown(const platform::Ref<platform::GameObject>& popup) const {
        return Popups()->gameObject().activeSelf() && popup && popup->activeSelf();
    }
    void PlayByKeys() {
        ASSERT_EQ(Focused(), "buttonStart");
        Press(Key::Enter);
        ASSERT_TRUE(RunUntil([&] { return Battle()->GameState == BattleState::Playing; }, 5));
        Frames(1);
    }
    int Interstitials() const {
        int n = 0;
        for (auto& e : analytics.Events()) n += e.rfind("ShowFullBanner_", 0) == 0;
        return n;
    }

    platform::EventSystem& events;
    platform::DesktopAdNetwork admob{world, Network("AdMob", 1000)};
    platform::DesktopAdNetwork unity{world, Network("Unity Ads", 1001)};
    platform::AdNetworks networks{&admob, &unity};
    platform::TestAnalytics analytics;
    platform::TestOsBridge os;
};

// Fire tapped on through the win: the keys stay the tank's, the battle never pauses, and the win
// popup opens on time.
TEST_F(InputRoutingTest, SpaceTappedThroughTheWinNeverPausesAndTheWinPopupOpensAfterThreeSeconds) {
    PlayByKeys();
    Battle()->LevelComplete();
    const double wonAt = world.time().realtimeSinceStartup;
    double popupAt = -1;
    bool paused = false;
    Mash(Key::Space, 4, 0.3, [&] {
        if (popupAt < 0 && Shown(Popups()->WinPopup)) popupAt = world.time().realtimeSinceStartup;
        if (popupAt < 0) paused = paused || world.TimeScale() != 1 || Shown(Popups()->PausePopup);
    });
    EXPECT_FALSE(paused);
    ASSERT_GT(popupAt, 0);
    EXPECT_NEAR(popupAt - wonAt, 3.0, 0.05);
}

// Fire tapped on as the last life goes: Space takes the focused WATCH VIDEO, and the video it
// starts runs to its end whatever Space does over it.
TEST_F(InputRoutingTest, SpaceTappedThroughTheReviveOfferAndItsVideoEarnsTheRevive) {
    PlayByKeys();
    platform::LogCapture log;
    Tank()->Life = 1;
    Tank()->DisableProtect();
    Tank()->StartCoroutine(Tank()->KillPlayer());
    Frames(3);
    ASSERT_TRUE(Shown(Popups()->VideoAdsPopup));
    Mash(Key::Space, 8, 0.3);
    EXPECT_TRUE(log.Contains("End of video"));
    EXPECT_FALSE(log.Contains("you have to watch until ending video"));
    EXPECT_EQ(Tank()->Life, 1) << "a life back";
    EXPECT_TRUE(Tank()->gameObject().activeSelf());
    EXPECT_EQ(Battle()->GameState, BattleState::Playing);
}

// A draw made with the keys: the panel keeps the keys through the video and the arrow's run, and
// the focus comes back to the draw button while draws are left, then falls to START.
TEST_F(InputRoutingTest, TheBoostPanelKeepsTheKeysThroughItsDrawsAndNeverPausesTheBattle) {
    auto* panel = Battle()->panelBoost->GetComponent<PanelBoost>();
    ASSERT_EQ(Focused(), "buttonStart");
    Press(Key::Left);
    ASSERT_EQ(Focused(), "buttonRandom");
    for (int draw = 1; draw <= 2; ++draw) {
        SCOPED_TRACE(draw);
        Press(Key::Enter);
        EXPECT_EQ(Ad(), "video");
        Mash(Key::Enter, 6, 0.5);  // the video, then the arrow's run
        ASSERT_TRUE(RunUntil([&] { return panel->Won.size() == static_cast<size_t>(draw) && !panel->IsDrawing(); }));
        Frames(1);
        EXPECT_EQ(Focused(), draw == 1 ? "buttonRandom" : "buttonStart");
        if (draw == 1) GoogleAds::Instance(world).RequestRewardBasedVideo(), Seconds(1.1);
    }
    Press(Key::Enter);
    ASSERT_TRUE(RunUntil([&] { return Battle()->GameState == BattleState::Playing; }, 5));
    EXPECT_FALSE(Shown(Popups()->PausePopup));
    EXPECT_EQ(world.TimeScale(), 1);
    EXPECT_EQ(Interstitials(), 0);
}

// The window's focus, as a script line says it: lost in play, the battle pauses without an ad;
// regained, nothing else changes.
TEST_F(InputRoutingTest, LosingTheWindowFocusInPlayPausesWithoutAnAd) {
    PlayByKeys();
    std::string error;
    auto script = app::Script::Parse("{\"t\": 0, \"focus\": false}\n{\"t\": 0, \"focus\": true}\n", error);
    ASSERT_TRUE(script) << error;
    std::vector<std::string> shots;
    world.InputState().QueueKey(Key::Right, true);
    Frames(1);
    script->Apply(world, world.time().realtimeSinceStartup, shots);
    Seconds(2);
    EXPECT_EQ(world.TimeScale(), 0);
    EXPECT_TRUE(Shown(Popups()->PausePopup));
    EXPECT_EQ(Ad(), "none");
    EXPECT_EQ(Interstitials(), 0);
    EXPECT_FALSE(world.InputState().GetKey(Key::Right)) << "what was held is let go";
    Press(Key::Escape);
    EXPECT_EQ(world.TimeScale(), 1) << "the player resumes by hand";
    Press(Key::P);
    EXPECT_EQ(Interstitials(), 1) << "the player's own pause asks for its ad";
}

// Mouse on the on-screen stick, then a key: the stick the pointer still holds stays in sight.
TEST_F(InputRoutingTest, AStickHeldByThePointerStaysShownWhenAKeyIsPressed) {
    PlayByKeys();
    auto alpha = [&](const char* name) { return world.Find(name)->GetComponent<platform::CanvasGroup>()->alpha; };
    auto centre = events.CanvasCenterOf(*world.Find("Joystick"));
    ASSERT_TRUE(centre);
    world.InputState().QueuePointer({platform::PointerEvent::Type::Down, *centre + platform::Vec2{40, 0}});
    Frames(1);
    Press(Key::Space);
    EXPECT_EQ(alpha("ButtonJoytickObj"), 1) << "held and driving";
    EXPECT_GT(world.Find("Joystick")->GetComponent<platform::Joystick>()->Horizontal(), 0);
    world.InputState().QueuePointer({platform::PointerEvent::Type::Up, *centre + platform::Vec2{40, 0}});
    Frames(1);
    Press(Key::Space);
    EXPECT_EQ(alpha("ButtonJoytickObj"), 0) << "let go: the keys are in use";
}

}  // namespace
}  // namespace testing_support
