// The confirmation popup and its base: the order of a press, captions and the controls shown,
// one popup at a time, the stack of popups, keys, and the two screen helpers.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "frontend/BasePopup.h"
#include "frontend/ConfirmPopup.h"
#include "frontend/FixCanvas.h"
#include "frontend/ShowButtonEffect.h"
#include "platform/GameObject.h"
#include "platform/ScreenSize.h"
#include "platform/World.h"
#include "platform/ui/UI.h"
#include "support/GameFixture.h"

namespace testing_support {
namespace {

// Shows popups in a loaded scene, presses their buttons or keys, and checks the order of events,
// the visible controls and the static stack that BasePopup keeps. Ask poses the standard question
// with three actions that write to the journal through Note, so one comparison covers both which
// actions ran and whether the popup was still visible then. Repeated calls within a scene reuse
// one popup, which is why several tests show it twice and look for leftovers. The FixCanvas tests
// at the end are separate and build their own canvas.
class ConfirmPopupTest : public GameFixture {
protected:
    ConfirmPopupTest() {
        world.LoadSceneNow("State");
        Frames(1);
    }
    ConfirmPopup& Ask() {
        return ConfirmPopup::Ask(
            world, "QUIT GAME", "Are you sure you want to exit this game?", "YES", [this] { Note("yes"); }, "NO",
            [this] { Note("no"); }, [this] { Note("close"); });
    }
    // Writes the event and whether the popup was still visible at that moment.
    void Note(const std::string& what) {
        // The argument true includes inactive objects, so a popup that has just been hidden is
        // still found and judged by its state.
        auto* popup = world.FindObjectOfType<ConfirmPopup>(true);
        journal.push_back(what + (popup && popup->gameObject().activeInHierarchy() ? "(shown)" : "(hidden)"));
    }
    bool Shown(const char* name) const {
        auto* o = world.Find(name);
        // Looks at the whole hierarchy, so a button that is itself on but sits under a hidden
        // parent counts as not shown.
        return o && o->activeInHierarchy();
    }
    std::vector<std::string> journal;
};

struct PressCase {
    const char* name;
    const char* button;
    std::vector<std::string> journal;
};
// Found by GoogleTest through argument-dependent lookup, so it has to stay in the namespace of
// PressCase; without it a failing case would be printed as raw bytes.
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class ConfirmPopupPressTest : public ConfirmPopupTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ConfirmPopupPressTest, RunsTheCloseActionHidesThenRunsTheAnswer) {
    auto& popup = Ask();
    Frames(1);
    ASSERT_TRUE(Tap(GetParam().button));
    // Pressing Yes gives "close(shown)" and then "yes(hidden)": the close action runs while the
    // popup is visible, the answer after it has gone. The close button has no answer, so its
    // journal ends after the first entry.
    EXPECT_EQ(journal, GetParam().journal);
    EXPECT_FALSE(popup.gameObject().activeSelf());
    EXPECT_EQ(BasePopup::CurrentPopup(), nullptr);
    // Closing hides the answer buttons with the popup; the next question turns them on again.
    EXPECT_FALSE(popup.buttonYes->gameObject().activeSelf());
    EXPECT_FALSE(popup.buttonNo->gameObject().activeSelf());
    Ask();
    EXPECT_TRUE(Shown("buttonYes"));
    EXPECT_TRUE(Shown("buttonNo"));
}

INSTANTIATE_TEST_SUITE_P(Buttons, ConfirmPopupPressTest,
                         ::testing::Values(PressCase{"Yes", "buttonYes", {"close(shown)", "yes(hidden)"}},
                                           PressCase{"No", "buttonNo", {"close(shown)", "no(hidden)"}},
                                           PressCase{"Close", "buttonClose", {"close(shown)"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfirmPopupTest, QuestionShowsTitleMessageCaptionsAndCloseButton) {
    auto& popup = Ask();
    EXPECT_EQ(popup.textTitle->text, "QUIT GAME");
    EXPECT_EQ(popup.textMessage->text, "Are you sure you want to exit this game?");
    // The extra parentheses keep the comma inside the braces from being read as a separator of
    // macro arguments.
    EXPECT_EQ(popup.ShownCaptions(), (std::vector<std::string>{"YES", "NO"}));
    EXPECT_TRUE(Shown("buttonClose"));
    EXPECT_TRUE(Shown("CloseHolder"));
}

TEST_F(ConfirmPopupTest, EmptyCaptionsReadYesAndNo) {
    auto& popup = ConfirmPopup::Init(world);
    popup.ShowPopup("T", "M", nullptr, nullptr, "", "", nullptr, true, true);
    EXPECT_EQ(popup.textYes->text, "Yes");
    EXPECT_EQ(popup.textNo->text, "No");
}

TEST_F(ConfirmPopupTest, NoticeHasOnlyTheYesButtonWhichClosesAndRunsItsAction) {
    int ran = 0;
    auto& popup = ConfirmPopup::Notice(world, "Notice", "Video not available now.", "", [&] { ++ran; });
    EXPECT_EQ(popup.ShownCaptions(), (std::vector<std::string>{"Yes"})) << "the popup's own default caption";
    EXPECT_FALSE(Shown("buttonNo"));
    EXPECT_FALSE(Shown("buttonClose"));
    EXPECT_FALSE(Shown("CloseHolder"));
    Frames(1);
    ASSERT_TRUE(Tap("buttonYes"));
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(popup.gameObject().activeSelf());
}

TEST_F(ConfirmPopupTest, ALoneButtonSitsInTheMiddleAndAPairSideBySide) {
    // Uses the result of Find unchecked, so it may only be called with names that exist in the
    // scene.
    auto x = [&](const char* name) {
        return world.Find(name)->GetComponent<platform::RectTransform>()->anchoredPosition.x;
    };
    ConfirmPopup::Notice(world, "Notice", "Video not available now.", "OK", nullptr);
    EXPECT_EQ(x("buttonYes"), 0);
    // The same popup goes from one button to two and back to one, so each show has to set the
    // positions anew; leftovers from the pair would put the last lone button off centre.
    Ask();
    EXPECT_LT(x("buttonYes"), 0);
    EXPECT_GT(x("buttonNo"), 0);
    // Equal and opposite offsets place the pair symmetrically around the middle.
    EXPECT_EQ(x("buttonYes"), -x("buttonNo"));
    ConfirmPopup::Notice(world, "Notice", "Again.", "", nullptr);
    EXPECT_EQ(x("buttonYes"), 0);
}

TEST_F(ConfirmPopupTest, AskingTwiceKeepsOnePopupWithTheLatestTextsAndActions) {
    std::vector<std::vector<std::string>> shown;
    // Each entry becomes the title followed by the captions, such as "AGAIN", "OK", "CANCEL", so
    // both shows can be compared in one go.
    ConfirmPopup::onShown = [&](const std::string& title, const std::string&, const std::vector<std::string>& b) {
        shown.push_back(b);
        shown.back().insert(shown.back().begin(), title);
    };
    auto& first = Ask();
    int second = 0;
    // Passes no close action, and the empty journal at the end proves two things: the first
    // question's close action is dropped along with its answers, and asking again does not run it.
    auto& again = ConfirmPopup::Ask(
        world, "AGAIN", "m", "OK", [&] { ++second; }, "CANCEL", nullptr, nullptr);
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(BasePopup::StackPopup.size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<ConfirmPopup>(true).size(), 1u);
    EXPECT_EQ(again.textTitle->text, "AGAIN");
    Frames(1);
    ASSERT_TRUE(Tap("buttonYes"));
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(journal.empty()) << "the first question's actions were replaced";
    EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{{"QUIT GAME", "YES", "NO"}, {"AGAIN", "OK", "CANCEL"}}));
}

TEST_F(ConfirmPopupTest, APopupMadeAndTappedWithinOneFrameAnswers) {
    int ran = 0;
    ConfirmPopup::Notice(world, "Notice", "first show", "OK", [&] { ++ran; });
    // No frame runs between showing and tapping, so the button must already react in the frame in
    // which it was made.
    ASSERT_TRUE(Tap("buttonYes"));
    EXPECT_EQ(ran, 1);
}

TEST_F(ConfirmPopupTest, AnActionMayAskForTheNextNotice) {
    int second = 0;
    ConfirmPopup::Notice(world, "One", "first", "NEXT",
                         [&] { ConfirmPopup::Notice(world, "Two", "second", "OK", [&] { ++second; }); });
    Frames(1);
    ASSERT_TRUE(Tap("buttonYes"));
    auto* popup = world.FindObjectOfType<ConfirmPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->textTitle->text, "Two");
    EXPECT_EQ(BasePopup::CurrentPopup(), popup);
    ASSERT_TRUE(Tap("buttonYes"));
    EXPECT_EQ(second, 1);
    EXPECT_EQ(BasePopup::CurrentPopup(), nullptr);
}

// A second popup of the scene, to play the stack with.
class OtherPopup : public BasePopup {};

TEST_F(ConfirmPopupTest, ClosingTheTopPopupBringsBackTheOneUnderneath) {
    Ask();
    auto* otherObject = world.CreateObject("OtherPopup");
    // Switched off before the component is added, so the popup becomes visible through Show and
    // not through its creation.
    otherObject->SetActive(false);
    auto* other = otherObject->AddComponent<OtherPopup>();
    other->Show();
    // The question went underneath, its close action ran, and it stays in the stack.
    EXPECT_EQ(journal, (std::vector<std::string>{"close(shown)"}));
    EXPECT_EQ(BasePopup::CurrentPopup(), other);
    // Both popups stay in the stack although only the top one is visible; the lower entry is what
    // lets the question return.
    EXPECT_EQ(BasePopup::StackPopup.size(), 2u);
    BasePopup::CloseCurrentPopup();
    EXPECT_FALSE(otherObject->activeSelf());
    auto* confirm = world.FindObjectOfType<ConfirmPopup>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(BasePopup::CurrentPopup(), confirm);
    EXPECT_EQ(journal.size(), 1u) << "coming back does not run the close action of a popup already hidden";
}

TEST_F(ConfirmPopupTest, PopupsOfAnUnloadedSceneAreSkippedAndInitMakesAFreshOne) {
    auto* old = &Ask();
    // The stack is static and outlives the scene, so it still holds an entry for the destroyed
    // popup when the next lines run.
    world.LoadSceneNow("State");
    Frames(1);
    // The dead entry is passed over here but removed only by CloseCurrentPopup, which is why the
    // stack is checked for emptiness after that call.
    EXPECT_EQ(BasePopup::CurrentPopup(), nullptr);
    BasePopup::CloseCurrentPopup();  // the dead entry is dropped, nothing runs
    EXPECT_TRUE(BasePopup::StackPopup.empty());
    auto& fresh = Ask();
    EXPECT_TRUE(fresh.gameObject().activeInHierarchy());
    EXPECT_EQ(world.FindObjectsOfType<ConfirmPopup>(true).size(), 1u);
    (void)old;
}

TEST_F(ConfirmPopupTest, KeysMoveTheFocusAndPressTheFocusedButton) {
    auto& popup = Ask();
    Frames(1);
    EXPECT_EQ(popup.FocusedButton(), popup.buttonNo.Get()) << "a question starts on the answer that changes nothing";
    // Queued keys take effect in the next frame. The release is queued after the frame that
    // handles the press, so it is handled together with Enter and the focus moves just once, from
    // No to Yes on its left.
    world.InputState().QueueKey(platform::Key::Left, true);
    Frames(1);
    world.InputState().QueueKey(platform::Key::Left, false);
    EXPECT_EQ(popup.FocusedButton(), popup.buttonYes.Get());
    world.InputState().QueueKey(platform::Key::Enter, true);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"close(shown)", "yes(hidden)"}));
}

TEST_F(ConfirmPopupTest, ThePopupPopsInEachTimeItShowsAlsoWhilePaused) {
    // With time stopped the animation can only advance if it does not depend on scaled time.
    world.SetTimeScale(0);
    // The second round shows a card that the first left at full size, so it proves that the scale
    // starts from 0 again on each show.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Ask();
        auto* card = world.Find("Card");
        ASSERT_NE(card, nullptr);
        // Read before any frame has run: the card must start at 0 at once, or it would flash at
        // full size.
        EXPECT_EQ(card->transform().LocalScale().x, 0);
        float largest = 0;
        // Thirty frames are about half a second, enough for the scale to rise past 1.05 and settle
        // at 1; the peak has to be tracked because the final value no longer shows it.
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            largest = std::max(largest, card->transform().LocalScale().x);
        }
        EXPECT_GT(largest, 1.05f) << "out-back overshoots full size";
        EXPECT_FLOAT_EQ(card->transform().LocalScale().x, 1);
        ASSERT_TRUE(Tap("buttonClose"));
    }
}

struct ScreenCase {
    const char* name;
    int width, height;
    bool inset;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class FixCanvasTest : public GameFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(FixCanvasTest, InsetsThePanelOnlyOnVeryWideScreens) {
    platform::ScreenSize screen{GetParam().width, GetParam().height};
    // The screen size has to be in place before the panel is activated, since FixCanvas decides
    // from it whether to change the panel.
    world.SetService<platform::ScreenSize>(&screen);
    auto* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
    auto* panel = world.CreateObject("Panel", &canvas->transform());
    // Kept inactive while it is put together, so rect is already assigned when FixCanvas starts on
    // activation.
    panel->SetActive(false);
    auto* rect = panel->AddComponent<platform::RectTransform>();
    // Distinctive starting values: on narrower screens they must come through unchanged, on wide
    // ones all of them must be replaced.
    rect->Place({0.5f, 0.5f}, {10, 0}, {400, 300});
    panel->AddComponent<FixCanvas>()->rect = rect;
    panel->SetActive(true);
    if (GetParam().inset) {
        // The anchors leave 5% of the parent's width free on each side, and a zero sizeDelta makes
        // the panel fill exactly the 90% between them, at full height.
        EXPECT_EQ(rect->anchorMin, (platform::Vec2{0.05f, 0}));
        EXPECT_EQ(rect->anchorMax, (platform::Vec2{0.95f, 1}));
        EXPECT_EQ(rect->sizeDelta, (platform::Vec2{0, 0}));
        EXPECT_EQ(rect->anchoredPosition, (platform::Vec2{0, 0}));
    } else {
        EXPECT_EQ(rect->anchorMin, (platform::Vec2{0.5f, 0.5f}));
        EXPECT_EQ(rect->sizeDelta, (platform::Vec2{400, 300}));
        EXPECT_EQ(rect->anchoredPosition, (platform::Vec2{10, 0}));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, FixCanvasTest,
                         ::testing::Values(ScreenCase{"Wide2340x1080", 2340, 1080, true},
                                           ScreenCase{"Exactly2to1", 2000, 1000, true},
                                           ScreenCase{"Full1920x1080", 1920, 1080, false},
                                           ScreenCase{"Portrait1080x1920", 1080, 1920, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace testing_support
