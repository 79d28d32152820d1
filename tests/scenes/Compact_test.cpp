// The compact layout: a small page on its side (a phone turned, 640 x 360 CSS px at 2 output
// pixels each) keeps the landscape reference size, and every screen gives it controls and text a
// finger and an eye can take; a page of desktop size keeps the landscape layout, and a change of
// shape puts every rectangle back as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/DataFolder.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ScreenSize.h"
#include "platform/Transform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PortraitLayout.h"
#include "platform/ui/UI.h"
#include "support/GameFixture.h"
#include "support/ScratchDir.h"

namespace {

using platform::ScreenShape;
using platform::ScreenSize;
using testing_support::GameFixture;

struct ShapeCase {
    ScreenSize screen;
    ScreenShape shape;
};

TEST(ScreenSizeTest, OnlySmallPagesOnTheirSideAreCompact) {
    const ShapeCase cases[] = {
        {{1280, 720, 1}, ScreenShape::Landscape},  // the desktop's window
        {{2340, 1080, 1}, ScreenShape::Landscape},
        {{960, 540, 1}, ScreenShape::Landscape},   // the smallest page that is not compact
        {{1280, 720, 2}, ScreenShape::Compact},    // 640 x 360 CSS px
        {{2532, 1170, 3}, ScreenShape::Compact},   // 844 x 390 CSS px
        {{800, 450, 1}, ScreenShape::Compact},     // a small window
        {{1170, 2532, 3}, ScreenShape::Portrait},  // upright, whatever its size
        {{720, 1280, 1}, ScreenShape::Portrait},
    };
    for (const ShapeCase& c : cases)
        EXPECT_EQ(c.screen.Shape(), c.shape)
            << c.screen.width << " x " << c.screen.height << " @" << c.screen.pixelRatio;
}

class CompactTest : public GameFixture {
protected:
    CompactTest() : scratch("compact"), folder(scratch.Path()) {
        world.SetService<ScreenSize>(&screen);
        world.SetService<platform::DataFolder>(&folder);
    }
    platform::Rect RectOf(const char* name) {
        auto* o = world.Find(name);
        EXPECT_NE(o, nullptr) << name;
        auto* rect = o ? o->GetComponent<platform::RectTransform>() : nullptr;
        return rect ? rect->CanvasRect() : platform::Rect{};
    }
    // What falls short of a finger (88 reference pixels, 44 CSS px here) or of reading (24, 12
    // CSS px) on the 1280 x 720 canvas, among what is on show: as the browser test measures.
    std::vector<std::string> Shortfalls() {
        std::vector<std::string> small;
        const platform::Rect canvas{0, 0, 1280, 720};
        auto shown = [&](const platform::GameObject& o, platform::Rect& r) {
            for (const platform::Transform* t = &o.transform(); t; t = t->Parent())
                if (auto* g = t->gameObject().GetComponent<platform::CanvasGroup>(); g && g->alpha <= 0) return false;
            r = o.GetComponent<platform::RectTransform>()->CanvasRect();
            return r.Width() > 0 && r.Height() > 0 && r.xMax > canvas.xMin && r.xMin < canvas.xMax &&
                   r.yMax > canvas.yMin && r.yMin < canvas.yMax;
        };
        auto target = [&](const platform::Component& c) {
            platform::Rect r;
            if (shown(c.gameObject(), r) && std::min(r.Width(), r.Height()) < 88)
                small.push_back(c.gameObject().name + " " + std::to_string(static_cast<int>(r.Width())) + " x " +
                                std::to_string(static_cast<int>(r.Height())));
        };
        for (auto* b : world.FindObjectsOfType<platform::Button>())
            if (b->IsInteractable()) target(*b);
        for (auto* b : world.FindObjectsOfType<platform::HoldButton>())
            if (b->interactable) target(*b);
        for (auto* s : world.FindObjectsOfType<platform::Joystick>()) target(*s);
        for (auto* t : world.FindObjectsOfType<platform::Text>()) {
            platform::Rect r;
            if (t->text.empty() || t->color.a <= 0 || !shown(t->gameObject(), r)) continue;
            const float height = t->gameObject().GetComponent<platform::RectTransform>()->Size().y;
            if (t->fontSize * (height > 0 ? r.Height() / height : 1) < 24 - 0.1f)
                small.push_back("text '" + t->text + "' " + std::to_string(t->fontSize));
        }
        return small;
    }
    testing_support::ScratchDir scratch;
    platform::DataFolder folder;
    ScreenSize screen{1280, 720, 2};
};

// Each screen on its own path there: taps by name, as a finger reaches them.
TEST_F(CompactTest, EveryScreenHasThumbSizedControlsAndReadableText) {
    platform::EventSystem::Install(world);
    auto check = [&](const char* screenName) {
        for (const std::string& s : Shortfalls()) ADD_FAILURE() << screenName << ": " << s;
    };
    world.LoadSceneNow("State");
    Frames(2);
    check("start screen");
    ASSERT_TRUE(Tap("buttonStart"));
    Frames(30);
    check("picker");
    ASSERT_TRUE(Tap("ButtonSettings"));
    Frames(30);
    check("settings");
    ASSERT_TRUE(Tap("SettingsClose"));
    Frames(30);
    for (const char* scene : {"Editor", "MyStages"}) {
        world.LoadSceneNow(scene);
        Frames(2);
        check(scene);
    }
    LoadStage(1);
    Frames(30);
    check("boosts");
    StartPlay();
    check("battle");
    ASSERT_TRUE(Tap("ButtonPause"));
    Frames(30);
    check("pause");
    EXPECT_NE(world.Find("ButtonResume"), nullptr) << "a tap at the compact place of the pause button pauses";
}

// The keys and the pad still reach every control of the compact grids: a walk that goes right
// along each row and then down (the way back taken the same way) meets them all.
TEST_F(CompactTest, KeysAndThePadReachEveryControlOfTheCompactGrids) {
    auto& events = platform::EventSystem::Install(world);
    auto focused = [&] {
        auto* f = events.Focused();
        return f ? f->gameObject().name : std::string();
    };
    auto press = [&](platform::Key key, platform::Device from) {
        world.InputState().QueueKey(key, true, from);
        Frames(1);
        world.InputState().QueueKey(key, false, from);
        Frames(1);
    };
    // Snakes through the grid from the focused control; returns every control met.
    auto walk = [&](platform::Device from) {
        std::set<std::string> met{focused()};
        platform::Key across = platform::Key::Right;
        for (int row = 0; row < 8; ++row) {
            for (int step = 0; step < 8; ++step) {
                const std::string was = focused();
                press(across, from);
                met.insert(focused());
                if (focused() == was) break;
            }
            press(platform::Key::Down, from);
            met.insert(focused());
            across = across == platform::Key::Right ? platform::Key::Left : platform::Key::Right;
        }
        return met;
    };
    world.LoadSceneNow("State");
    Frames(2);
    ASSERT_TRUE(Tap("buttonStart"));
    Frames(30);
    ASSERT_TRUE(Tap("ButtonSettings"));
    Frames(30);
    const std::vector<std::string> settings{"SettingsMusicDown",     "SettingsMusicUp",      "SettingsEffectsDown",
                                            "SettingsEffectsUp",     "SettingsFullscreen",   "SettingsIntegerScale",
                                            "SettingsKeyDriveUp",    "SettingsKeyDriveDown", "SettingsKeyDriveLeft",
                                            "SettingsKeyDriveRight", "SettingsKeyFire",      "SettingsKeyPause",
                                            "SettingsKeyBack",       "SettingsPadFire",      "SettingsPadBack",
                                            "SettingsDefaults",      "SettingsClose"};
    const auto byKeys = walk(platform::Device::Keyboard);
    for (const std::string& name : settings) EXPECT_TRUE(byKeys.count(name)) << "keys: " << name;

    LoadStage(1);
    StartPlay();
    press(platform::Key::Escape, platform::Device::Gamepad);
    Frames(30);
    ASSERT_EQ(focused(), "ButtonResume") << "the pad's back pauses";
    const auto byPad = walk(platform::Device::Gamepad);
    for (const char* name : {"ButtonResume", "ButtonRestart", "ButtonSelectBattle", "ButtonSettings"})
        EXPECT_TRUE(byPad.count(name)) << "pad: " << name;
}

// Compact, then upright, then the desktop's size: each shape takes its own values, and the
// landscape layout comes back exactly.
TEST_F(CompactTest, TheBattleTurnsThroughEveryShapeAndBack) {
    screen = {1280, 720, 1};
    LoadStage(1);
    StartPlay();
    const char* controls[] = {"ButtonPause", "ButtonSound", "ButtonJoytick", "ButtonMenu", "CaptionScore"};
    std::vector<platform::Rect> landscape;
    for (const char* name : controls) landscape.push_back(RectOf(name));
    auto* caption = world.Find("CaptionScore")->GetComponent<platform::Text>();
    const int landscapeFont = caption->fontSize;

    screen = {1280, 720, 2};
    Frames(1);
    EXPECT_EQ(platform::EventSystem::ReferenceSize(world).x, 1280) << "the reference size stays";
    EXPECT_GE(RectOf("ButtonPause").Height(), 88);
    // The round buttons keep to the band left of the map (its left edge 304 px in).
    for (const char* name : {"ButtonPause", "ButtonSound", "ButtonJoytick", "ButtonMenu"})
        EXPECT_LE(RectOf(name).xMax, 304) << name;
    EXPECT_EQ(caption->fontSize, 24);

    screen = {720, 1280, 1};
    Frames(1);
    EXPECT_EQ(RectOf("ButtonPause").Height(), 96) << "upright";
    EXPECT_GT(RectOf("ButtonPause").yMin, 384 + 672) << "above the upright map";

    screen = {1280, 720, 1};
    Frames(1);
    for (size_t i = 0; i < std::size(controls); ++i) {
        platform::Rect r = RectOf(controls[i]);
        EXPECT_EQ(r.xMin, landscape[i].xMin) << controls[i];
        EXPECT_EQ(r.yMin, landscape[i].yMin) << controls[i];
        EXPECT_EQ(r.Width(), landscape[i].Width()) << controls[i];
        EXPECT_EQ(r.Height(), landscape[i].Height()) << controls[i];
    }
    EXPECT_EQ(caption->fontSize, landscapeFont);
}

}  // namespace
