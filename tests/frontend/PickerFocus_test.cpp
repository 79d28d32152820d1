// The stage picker by keys and pad: where the focus starts, moves over the rows and columns and
// on to the next page, what Enter does on an open stage and on a locked one, and taps.
#include <gtest/gtest.h>

#include <string>

#include "frontend/ItemLevel.h"
#include "frontend/LevelContainer.h"
#include "platform/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"
#include "settings/Context.h"
#include "settings/DataManager.h"
#include "support/GameFixture.h"

namespace testing_support {
namespace {

using platform::Key;

class PickerFocusTest : public GameFixture {
protected:
    PickerFocusTest() : events(platform::EventSystem::Install(world)) {}

    void OpenPicker(int maxLevel) {
        DataManager::SetMaxLevel(maxLevel);
        world.LoadSceneNow("State");
        Frames(2);
    }
    void Press(Key key) {
        world.InputState().QueueKey(key, true);
        Frames(1);
        world.InputState().QueueKey(key, false);
        Frames(1);
    }
    LevelContainer* Picker() { return world.Find("LevelContainer")->GetComponent<LevelContainer>(); }
    // The stage number on the focused stage button, or 0 when another control has the focus.
    int FocusedStage() {
        auto* focused = events.Focused();
        auto* item = focused ? focused->gameObject().GetComponent<ItemLevel>() : nullptr;
        return item ? item->Level : 0;
    }
    platform::EventSystem& events;
};

struct StartCase {
    const char* name;
    int maxLevel;
    int focusedStage;
};

class PickerFirstFocus : public PickerFocusTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(PickerFirstFocus, StartsOnTheHighestUnlockedStage) {
    OpenPicker(GetParam().maxLevel);
    EXPECT_EQ(FocusedStage(), GetParam().focusedStage);
}

INSTANTIATE_TEST_SUITE_P(Stages, PickerFirstFocus,
                         ::testing::Values(StartCase{"FreshInstall", 1, 1}, StartCase{"SecondRowOfPageTwo", 17, 17},
                                           StartCase{"EndOfAPage", 20, 20}, StartCase{"EverythingWon", 101, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PickerFocusTest, ArrowsMoveByRowsAndColumnsAndPastTheLastColumnToTheNextPage) {
    OpenPicker(30);
    ASSERT_EQ(FocusedStage(), 30);
    struct Step {
        Key key;
        int stage, page;
    } steps[] = {
        {Key::Up, 25, 2},   {Key::Right, 31, 3}, {Key::Right, 32, 3}, {Key::Down, 37, 3},
        {Key::Left, 36, 3}, {Key::Left, 30, 2},  // the second row's start: the previous page's row end
        {Key::Up, 25, 2},   {Key::Right, 31, 3}, {Key::W, 31, 3},  // the top row: nothing above
        {Key::S, 36, 3},    {Key::Down, 36, 3},                    // the bottom row: nothing below
    };
    for (auto& s : steps) {
        Press(s.key);
        EXPECT_EQ(FocusedStage(), s.stage) << "key " << static_cast<int>(s.key);
        EXPECT_EQ(Picker()->indexPage, s.page);
    }
    EXPECT_EQ(world.ActiveScene(), "State") << "moving opens nothing";
}

TEST_F(PickerFocusTest, TheFirstAndLastPagesStopTheMoveAtTheirEdge) {
    OpenPicker(101);
    ASSERT_EQ(FocusedStage(), 100);
    Press(Key::Right);
    EXPECT_EQ(FocusedStage(), 100);
    EXPECT_EQ(Picker()->indexPage, 9);
    OpenPicker(1);
    Press(Key::Left);
    EXPECT_EQ(FocusedStage(), 1);
    EXPECT_EQ(Picker()->indexPage, 0);
}

TEST_F(PickerFocusTest, EnterOnAnOpenStagePlaysIt) {
    OpenPicker(12);
    Press(Key::Left);
    ASSERT_EQ(FocusedStage(), 11);
    world.InputState().QueueKey(Key::Enter, true);
    Frames(2);
    EXPECT_EQ(world.ActiveScene(), "GameScene");
    EXPECT_EQ(Context::currentLevel, 11);
}

TEST_F(PickerFocusTest, ALockedStageTakesTheFocusShakesAndOpensNothing) {
    OpenPicker(3);
    Press(Key::Right);
    ASSERT_EQ(FocusedStage(), 4);
    auto& face = events.Focused()->gameObject().transform();
    float rest = face.LocalPosition().x;
    world.InputState().QueueKey(Key::Space, true);
    Frames(4);
    EXPECT_NE(face.LocalPosition().x, rest) << "it shakes";
    Seconds(ItemLevel::kShakeSeconds + 0.1);
    EXPECT_FLOAT_EQ(face.LocalPosition().x, rest) << "and comes to rest where it was";
    EXPECT_EQ(world.ActiveScene(), "State");
}

TEST_F(PickerFocusTest, ATapOnALockedStageFocusesAndShakesIt) {
    OpenPicker(1);
    auto* locked = world.Find("ItemLevel7");
    ASSERT_TRUE(events.TapObject("ItemLevel7"));
    Frames(3);
    EXPECT_EQ(FocusedStage(), 7);
    EXPECT_NE(locked->transform().LocalPosition().x, 0);
    EXPECT_EQ(world.ActiveScene(), "State");
}

}  // namespace
}  // namespace testing_support
