// The portrait layout: a screen taller than wide lays the battle out upright (the map across the
// width, the controls under it, large enough for a thumb), taps reach the controls at their
// upright places, and turning back to landscape puts every rectangle back where it was. The
// settings popup stands upright with controls a thumb can press and text large enough to read.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/ManagerController.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ScreenSize.h"
#include "platform/Transform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PortraitLayout.h"
#include "platform/ui/UI.h"
#include "settings/DataManager.h"
#include "support/GameFixture.h"

namespace {

using testing_support::GameFixture;

class PortraitTest : public GameFixture {
protected:
    PortraitTest() { world.SetService<platform::ScreenSize>(&screen); }
    platform::Rect RectOf(const char* name) {
        auto* o = world.Find(name);
        EXPECT_NE(o, nullptr) << name;
        auto* rect = o ? o->GetComponent<platform::RectTransform>() : nullptr;
        return rect ? rect->CanvasRect() : platform::Rect{};
    }
    platform::ScreenSize screen{1280, 720};
};

TEST_F(PortraitTest, TheBattleStandsUprightWithThumbSizedControlsAndTurnsBack) {
    LoadStage(1);
    StartPlay();
    const char* controls[] = {"ButtonPause", "ButtonSound", "ButtonJoytick", "ButtonMenu", "ButtonFire", "Joystick"};
    std::map<std::string, platform::Rect> landscape;
    for (const char* name : controls) landscape[name] = RectOf(name);

    screen = {720, 1280};
    Frames(1);
    EXPECT_EQ(platform::EventSystem::ReferenceSize(world).x, 720);
    for (const char* name : controls) {
        platform::Rect r = RectOf(name);
        // 88 reference pixels are 44 CSS px on a phone 360 px wide.
        EXPECT_GE(r.Width(), 88) << name;
        EXPECT_GE(r.Height(), 88) << name;
        EXPECT_GE(r.xMin, 0) << name;
        EXPECT_LE(r.xMax, 720) << name;
    }
    // The stick and fire lie under the map (its bottom edge 384 px up), the round buttons above it.
    EXPECT_LT(RectOf("Joystick").yMax, 384);
    EXPECT_LT(RectOf("ButtonFire").yMax, 384);
    EXPECT_GT(RectOf("ButtonPause").yMin, 384 + 672);
    // A tap at the upright place of the pause button pauses.
    ASSERT_TRUE(Tap("ButtonPause"));
    Frames(2);
    EXPECT_NE(world.Find("ButtonResume"), nullptr) << "the pause popup is open";

    screen = {1280, 720};
    Frames(1);
    for (const char* name : controls) {
        platform::Rect r = RectOf(name), was = landscape[name];
        EXPECT_EQ(r.xMin, was.xMin) << name;
        EXPECT_EQ(r.yMin, was.yMin) << name;
        EXPECT_EQ(r.Width(), was.Width()) << name;
    }
}

TEST_F(PortraitTest, TheUprightPickerPagesByItsNarrowerPages) {
    screen = {720, 1280};
    world.LoadSceneNow("State");
    Frames(2);
    ASSERT_TRUE(Tap("buttonStart"));
    Frames(30);
    platform::Rect one = RectOf("ItemLevel1"), two = RectOf("ItemLevel2"), three = RectOf("ItemLevel3");
    EXPECT_LT(one.xMax, two.xMin) << "stages 1 and 2 share a row";
    EXPECT_LT(three.yMax, one.yMin) << "stage 3 opens the next row";
    EXPECT_GE(one.Width(), 88);
    ASSERT_TRUE(Tap("buttonNext"));
    Frames(2);
    // The grid moved to page 2, which the view shows where page 1 was.
    EXPECT_NEAR(RectOf("ItemLevel1").xMin, one.xMin, 0.5f);
    EXPECT_NEAR(RectOf("Page2").xMin, RectOf("ScrollView").xMin, 0.5f);
}

TEST_F(PortraitTest, TheUprightSettingsHaveThumbSizedControlsAndLargeTextAndTurnBack) {
    auto& events = platform::EventSystem::Install(world);
    screen = {720, 1280};
    world.LoadSceneNow("State");
    Frames(2);
    ASSERT_TRUE(Tap("buttonStart"));
    Frames(30);
    ASSERT_TRUE(Tap("ButtonSettings"));
    Frames(2);
    auto* popup = world.Find("SettingsPopup");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->activeInHierarchy());

    std::vector<platform::Button*> buttons;
    std::vector<platform::Text*> texts;
    std::function<void(platform::Transform&)> walk = [&](platform::Transform& t) {
        if (auto* b = t.gameObject().GetComponent<platform::Button>()) buttons.push_back(b);
        if (auto* text = t.gameObject().GetComponent<platform::Text>()) texts.push_back(text);
        for (auto* child : t.Children()) walk(*child);
    };
    walk(popup->transform());
    ASSERT_EQ(buttons.size(), 17u) << "two volumes' arrows, two switches, nine bindings, defaults, close";
    std::vector<platform::Rect> rects;
    for (auto* b : buttons) {
        const std::string& name = b->gameObject().name;
        platform::Rect r = b->gameObject().GetComponent<platform::RectTransform>()->CanvasRect();
        // 96 reference pixels are 48 CSS px on a phone 360 px wide.
        EXPECT_GE(r.Width(), 96) << name;
        EXPECT_GE(r.Height(), 96) << name;
        EXPECT_GE(r.xMin, 0) << name;
        EXPECT_LE(r.xMax, 720) << name;
        EXPECT_GE(r.yMin, 0) << name;
        EXPECT_LE(r.yMax, 1280) << name;
        for (size_t i = 0; i < rects.size(); ++i)
            EXPECT_FALSE(r.xMin < rects[i].xMax && rects[i].xMin < r.xMax && r.yMin < rects[i].yMax &&
                         rects[i].yMin < r.yMax)
                << name << " overlaps " << buttons[i]->gameObject().name;
        rects.push_back(r);
    }
    for (auto* text : texts) EXPECT_GE(text->fontSize, 24) << text->gameObject().name << ": " << text->text;

    // Keys still move over the upright card: Down from the music's lower arrow reaches the effects'.
    for (platform::Key key : {platform::Key::Down, platform::Key::Enter})
        for (bool down : {true, false}) {
            world.InputState().QueueKey(key, down);
            Frames(1);
        }
    ASSERT_NE(events.Focused(), nullptr);
    EXPECT_EQ(events.Focused()->gameObject().name, "SettingsEffectsDown");
    EXPECT_EQ(DataManager::EffectsVolume(), 90);

    screen = {1280, 720};
    Frames(1);
    EXPECT_EQ(RectOf("SettingsClose").Height(), 48) << "landscape again";
    EXPECT_EQ(popup->FindChild("Card")->GetComponent<platform::RectTransform>()->CanvasRect().Width(), 768);
}

// What is made at run time on an upright screen (an ad's views) wakes before it is given its
// portrait values: they are taken as they are set, and landscape gets its own back.
TEST_F(PortraitTest, ValuesGivenAfterWakingAreTakenAtOnceAndTurnBack) {
    screen = {720, 1280};
    world.LoadSceneNow("State");
    Frames(1);
    auto* o = world.CreateObject("Late", nullptr);
    auto* rect = o->AddComponent<platform::RectTransform>();
    rect->Place({0.5f, 0.5f}, {10, 20}, {160, 34});
    auto* text = o->AddComponent<platform::Text>();
    text->fontSize = 16;
    o->AddComponent<platform::PortraitLayout>()->Size({220, 44}).Font(24);
    EXPECT_EQ(rect->sizeDelta.x, 220);
    EXPECT_EQ(rect->sizeDelta.y, 44);
    EXPECT_EQ(text->fontSize, 24);
    EXPECT_EQ(rect->anchoredPosition.x, 10) << "a value not given stays";

    screen = {1280, 720};
    Frames(1);
    EXPECT_EQ(rect->sizeDelta.x, 160);
    EXPECT_EQ(rect->sizeDelta.y, 34);
    EXPECT_EQ(text->fontSize, 16);
}

}  // namespace
