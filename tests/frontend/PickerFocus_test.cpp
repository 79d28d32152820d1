// The front end by keys and pad: the start screen's first focus, the picker's (where it starts,
// moves over the rows and columns and on to the next page, Enter on an open stage and on a
// locked one, taps), and the back key asking the quit question.
#include <gtest/gtest.h>

#include <string>

#include "frontend/BasePopup.h"
#include "frontend/ConfirmPopup.h"
#include "frontend/ItemLevel.h"
#include "frontend/LevelContainer.h"
#include "frontend/StartScreenController.h"
#include "platform/GameObject.h"
#include "platform/services/IAdNetwork.h"
#include "platform/services/TestOsBridge.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputShown.h"
#include "platform/ui/UI.h"
#include "settings/Context.h"
#include "settings/DataManager.h"
#include "support/GameFixture.h"

namespace testing_support {
namespace {

using platform::Key;

// Plays the "State" scene as a player without a mouse would: keys are queued into the world's
// input, frames run, and the focus is read back from the event system. The constructor installs
// that event system and the OS bridge before a scene is loaded, and OpenPicker then stores the
// progress, loads the scene and gets past the start screen. After that, Press moves the focus,
// while FocusedStage and FocusedName tell where it went. Progress has to be stored before the
// load, because the stage that gets the first focus follows from it.
class PickerFocusTest : public GameFixture {
protected:
    // The body runs once the members exist, so the address of os handed to the world is that of a
    // finished bridge.
    PickerFocusTest() : events(platform::EventSystem::Install(world)) { world.SetService<platform::IOsBridge>(&os); }

    // The first opening of "State": the start screen over the picker, Enter on its Start.
    void OpenPicker(int maxLevel) {
        DataManager::SetMaxLevel(maxLevel);
        world.LoadSceneNow("State");
        Frames(2);
        // A test may open the picker twice. The second time the overlay stays hidden, and an Enter
        // sent here would land on the focused stage and start a battle.
        if (!world.FindObjectOfType<StartScreenController>()->IsOverlayShown()) return;  // a later opening
        // The ASSERT macros return from the function they stand in, which is why this helper
        // returns void.
        ASSERT_EQ(FocusedName(), "buttonStart") << "the start screen's Start has the first focus";
        Press(Key::Enter);
        ASSERT_FALSE(world.FindObjectOfType<StartScreenController>()->IsOverlayShown());
    }
    // Focused() can be null, so the pointer is tested before the object's name is read.
    std::string FocusedName() {
        auto* f = events.Focused();
        return f ? f->gameObject().name : "";
    }
    // Going down and coming up get a frame apiece, so the key is up again on return and two calls
    // in a row count as two presses, as with the double Down further below.
    void Press(Key key) {
        world.InputState().QueueKey(key, true);
        Frames(1);
        world.InputState().QueueKey(key, false);
        Frames(1);
    }
    // Looked up on each call instead of being kept, because a test may load the scene again. It
    // needs "State" to be loaded, since the result of Find is used unchecked.
    LevelContainer* Picker() { return world.Find("LevelContainer")->GetComponent<LevelContainer>(); }
    // The stage number on the focused stage button, or 0 when another control has the focus.
    int FocusedStage() {
        auto* focused = events.Focused();
        auto* item = focused ? focused->gameObject().GetComponent<ItemLevel>() : nullptr;
        return item ? item->Level : 0;
    }
    platform::EventSystem& events;
    platform::TestOsBridge os;
};

// The name becomes the suffix of the test's name, so it may hold only letters, digits and
// underscores; maxLevel goes to OpenPicker.
struct StartCase {
    const char* name;
    int maxLevel;
    int focusedStage;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// the struct. Without it a failure would print the raw bytes of the case.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class PickerFirstFocus : public PickerFocusTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(PickerFirstFocus, StartsOnTheHighestUnlockedStage) {
    OpenPicker(GetParam().maxLevel);
    EXPECT_EQ(FocusedStage(), GetParam().focusedStage);
}

// Stage 17 lies on the page with index 1, in the row 16 to 20, so the picker must open on a page
// other than the first. 101 means that stage 100 is won too; there is no stage 101, so the focus
// stays on 100.
INSTANTIATE_TEST_SUITE_P(Stages, PickerFirstFocus,
                         ::testing::Values(StartCase{"FreshInstall", 1, 1}, StartCase{"SecondRowOfPageTwo", 17, 17},
                                           StartCase{"EndOfAPage", 20, 20}, StartCase{"EverythingWon", 101, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// A page holds ten stages in two rows of five, so the zero-based page is (stage - 1) / 10: stage
// 30 gives 29 / 10 = 2. Up and Down change the stage by 5 within the page. Past a row's end the
// move keeps its row: Right from 25, the end of the top row, goes to 31 and not to 26, and Left
// from 36 goes back to 30.
TEST_F(PickerFocusTest, ArrowsMoveByRowsAndColumnsAndPastTheLastColumnToTheNextPage) {
    OpenPicker(30);
    ASSERT_EQ(FocusedStage(), 30);
    // Holds the key and what must be true after it. The steps build on one another, so inserting
    // or dropping one shifts the expectations of those that follow. Key::S stands in for Down
    // once, from 31 to 36.
    struct Step {
        Key key;
        int stage, page;
    } steps[] = {
        {Key::Up, 25, 2},   {Key::Right, 31, 3}, {Key::Right, 32, 3}, {Key::Down, 37, 3}, {Key::Left, 36, 3},
        {Key::Left, 30, 2},  // the second row's start: the previous page's row end
        {Key::Up, 25, 2},   {Key::Right, 31, 3}, {Key::S, 36, 3},     {Key::Down, 36, 3},  // the bottom row: nothing below
    };
    for (auto& s : steps) {
        Press(s.key);
        // The cast gives the message a number to print for the key.
        EXPECT_EQ(FocusedStage(), s.stage) << "key " << static_cast<int>(s.key);
        EXPECT_EQ(Picker()->indexPage, s.page);
    }
    EXPECT_EQ(world.ActiveScene(), "State") << "moving opens nothing";
}

TEST_F(PickerFocusTest, TheHintSaysWhatEscapeDoesHereAndEscapeAsksToQuit) {
    OpenPicker(1);
    auto* hint = world.Find("ControlsHint")->GetComponent<platform::ControlsHint>();
    ASSERT_NE(hint, nullptr);
    const auto& bindings = world.InputState().Bindings();
    // Fill joins the hint's text with the current bindings, so the checks below look at the
    // finished wording for keyboard and pad, not at the raw text.
    const std::string keys = platform::ControlsHint::Fill(hint->keyboardText, bindings);
    const std::string pad = platform::ControlsHint::Fill(hint->gamepadText, bindings);
    EXPECT_NE(keys.find("Esc quit"), std::string::npos) << keys;
    EXPECT_NE(pad.find("B quit"), std::string::npos) << pad;
    Press(Key::Escape);
    auto* popup = world.FindObjectOfType<ConfirmPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->textTitle->text, "QUIT GAME");
}

TEST_F(PickerFocusTest, UpFromTheTopRowReachesTheStateMenuAndDownComesBack) {
    OpenPicker(5);
    // Tells by the parent's name, so whichever button of the menu takes the focus counts. Parent()
    // is tested first because the focused object may have none.
    auto inMenu = [&] {
        auto* f = events.Focused();
        return f && f->transform().Parent() && f->transform().Parent()->gameObject().name == "StateMenu";
    };
    Press(Key::Up);
    EXPECT_TRUE(inMenu()) << FocusedName();
    Press(Key::Down);
    Press(Key::Down);
    // Asks that the focus has left the menu, not which control it reached.
    EXPECT_FALSE(inMenu()) << FocusedName();
}

TEST_F(PickerFocusTest, DownFromTheLastColumnReachesMoreGamesAboveTheBannerAndUpLeavesIt) {
    // "More games" shows only with its list's address.
    DataManager::SetMoreGame2Url("http://127.0.0.1:1/list");
    OpenPicker(10);
    // Stage 10 is the last column of the bottom row, with no stage below it, so Down leaves the
    // grid here.
    ASSERT_EQ(FocusedStage(), 10);
    Press(Key::Down);
    ASSERT_EQ(FocusedName(), "buttonMoreGames");
    // Kept clear of the banner's strip along the bottom edge, which takes the taps there.
    auto* button = world.Find("buttonMoreGames")->GetComponent<platform::RectTransform>();
    ASSERT_NE(button, nullptr);
    // Takes the position as the button's middle, so subtracting half the height gives its lower
    // edge: a button 60 high at y 100 would have its edge at 70.
    EXPECT_GE(button->anchoredPosition.y - button->sizeDelta.y / 2, platform::kBannerStripHeight);
    Press(Key::Up);
    EXPECT_NE(FocusedName(), "buttonMoreGames");
    // Leaving the button is not enough; some other control must hold the focus, or the keys would
    // have nothing to start from.
    EXPECT_NE(FocusedName(), "");
}

TEST_F(PickerFocusTest, TheFirstAndLastPagesStopTheMoveAtTheirEdge) {
    OpenPicker(101);
    ASSERT_EQ(FocusedStage(), 100);
    Press(Key::Right);
    EXPECT_EQ(FocusedStage(), 100);
    EXPECT_EQ(Picker()->indexPage, 9);
    // The overlay does not return on this second load, so OpenPicker comes back early with the
    // picker already in front.
    OpenPicker(6);  // the bottom row's start: nothing left of it
    Press(Key::Left);
    EXPECT_EQ(FocusedStage(), 6);
    EXPECT_EQ(Picker()->indexPage, 0);
}

TEST_F(PickerFocusTest, EnterOnAnOpenStagePlaysIt) {
    OpenPicker(12);
    // Steps off the stage focused at the start, so that the battle below must come from the
    // focused stage and not from the highest unlocked one.
    Press(Key::Left);
    ASSERT_EQ(FocusedStage(), 11);
    // The key going down is enough to open the stage, so no release is sent; the second frame
    // leaves time for the scene change.
    world.InputState().QueueKey(Key::Enter, true);
    Frames(2);
    EXPECT_EQ(world.ActiveScene(), "GameScene");
    // The choice reaches the battle through this process-wide value, which outlives the change of
    // scene.
    EXPECT_EQ(Context::currentLevel, 11);
}

TEST_F(PickerFocusTest, ALockedStageTakesTheFocusShakesAndOpensNothing) {
    OpenPicker(3);
    // With 3 as the highest unlocked stage, its right neighbour 4 is locked, yet the focus can
    // still move there.
    Press(Key::Right);
    ASSERT_EQ(FocusedStage(), 4);
    auto& face = events.Focused()->gameObject().transform();
    // Read before the key is queued, since the shake moves this same x.
    float rest = face.LocalPosition().x;
    world.InputState().QueueKey(Key::Space, true);
    // Four frames are meant to land inside the shake, where the face is off its place.
    Frames(4);
    EXPECT_NE(face.LocalPosition().x, rest) << "it shakes";
    // Counted on top of the four frames already run, so the shake's full length has passed with a
    // margin.
    Seconds(ItemLevel::kShakeSeconds + 0.1);
    EXPECT_FLOAT_EQ(face.LocalPosition().x, rest) << "and comes to rest where it was";
    EXPECT_EQ(world.ActiveScene(), "State");
}

TEST_F(PickerFocusTest, ATapOnALockedStageFocusesAndShakesIt) {
    OpenPicker(1);
    // Stage 7 belongs to the first page, which is the one shown for a maximum of 1, so it can be
    // tapped without turning pages.
    auto* locked = world.Find("ItemLevel7");
    ASSERT_TRUE(events.TapObject("ItemLevel7"));
    Frames(3);
    EXPECT_EQ(FocusedStage(), 7);
    EXPECT_NE(locked->transform().LocalPosition().x, 0);
    EXPECT_EQ(world.ActiveScene(), "State");
}

TEST_F(PickerFocusTest, TheBackKeyAsksToQuitKeepsOnePopupAndYesQuits) {
    OpenPicker(5);
    Press(Key::Escape);
    auto* popup = world.FindObjectOfType<ConfirmPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->textTitle->text, "QUIT GAME");
    EXPECT_EQ(FocusedName(), "buttonNo") << "a question starts on the answer that changes nothing";
    // The popup and the event system are asked separately, and the two must agree on the focused
    // button.
    EXPECT_EQ(popup->FocusedButton(), popup->buttonNo.Get());
    Press(Key::Escape);
    // The stack is process-wide, so a second entry would mean that another popup waits beneath
    // this one.
    EXPECT_EQ(BasePopup::StackPopup.size(), 1u) << "asked again: still one popup";
    EXPECT_TRUE(popup->buttonNo->gameObject().activeInHierarchy()) << "the back key does not close it in State";
    Press(Key::Left);
    EXPECT_EQ(FocusedName(), "buttonYes");
    EXPECT_EQ(popup->FocusedButton(), popup->buttonYes.Get());
    Press(Key::Enter);
    // The test bridge records the request instead of ending the process, so it can be read
    // afterwards.
    EXPECT_TRUE(os.QuitRequested());
}

TEST_F(PickerFocusTest, NoGivesTheFocusBackToTheStage) {
    OpenPicker(5);
    // Moves to 4 first, because 5 is where the picker starts by itself. Ending on 4 shows that the
    // focus was given back and not chosen afresh.
    Press(Key::Left);
    ASSERT_EQ(FocusedStage(), 4);
    Press(Key::Escape);
    Press(Key::Enter);  // on NO
    EXPECT_FALSE(os.QuitRequested());
    EXPECT_EQ(BasePopup::CurrentPopup(), nullptr);
    EXPECT_EQ(FocusedStage(), 4);
}

TEST_F(PickerFocusTest, OutsideStateTheBackKeyIsTheConfirmationsCloseAction) {
    // The battle scene needs a map for its stage, so both the map and the current level are set
    // before the load.
    SetMap(1, FixtureMap{}.Json());
    Context::currentLevel = 1;
    world.LoadSceneNow("GameScene");
    Frames(2);
    // One counter per callback, so that a wrong one being called shows up as well as the right one
    // being missed.
    int closed = 0, yes = 0, no = 0;
    ConfirmPopup::Ask(
        world, "T", "M", "YES", [&] { ++yes; }, "NO", [&] { ++no; }, [&] { ++closed; });
    Frames(1);
    Press(Key::Escape);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(yes + no, 0) << "the close action only";
    EXPECT_EQ(BasePopup::CurrentPopup(), nullptr);
    ConfirmPopup::Notice(world, "Notice", "Video not available now.", "OK", [&] { ++yes; });
    Frames(1);
    EXPECT_EQ(FocusedName(), "buttonYes") << "a notice starts on its one button";
    Press(Key::Escape);
    EXPECT_EQ(BasePopup::CurrentPopup(), nullptr) << "a notice without a close button closes too";
    // Closing with the back key does not count as pressing OK, so the button's callback has not
    // run.
    EXPECT_EQ(yes, 0);
    EXPECT_EQ(world.TimeScale(), 1) << "and the battle behind it is not paused";
}

}  // namespace
}  // namespace testing_support
