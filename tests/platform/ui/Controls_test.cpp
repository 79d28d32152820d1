// The controls on their own: when a button clicks, how the stick deflects and reports, and a
// hold button's press/hold/release on the manual clock.
#include <gtest/gtest.h>

#include <ostream>

#include "UiFixture.h"

using namespace platform;
using testing_support::UiFixture;

class ControlsTest : public UiFixture {};

// The setup is a plain function pointer, so the case lambdas can capture nothing and reach the
// button and its group through the arguments.
struct ClickCase {
    const char* what;
    void (*setUp)(Button&, GameObject& group);
    bool clicks;
};
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.what; }

// UiFixture is already a googletest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ButtonClickTest : public UiFixture, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClickTest, ClickRunsTheListenersOnlyWhenTheButtonCanReact) {
    // The group sits on the parent panel, so the group and parent cases must take effect on a
    // button further down.
    auto* panel = Box("Panel", 0, 0, 400, 400);
    panel->gameObject().AddComponent<CanvasGroup>();
    int clicks = 0;
    auto* b = MakeButton("Button", 10, 10, 50, 50, &clicks, &panel->gameObject());
    GetParam().setUp(*b, panel->gameObject());
    b->Click();
    EXPECT_EQ(clicks, GetParam().clicks ? 1 : 0);
    // The button's own answer has to agree with what Click did in every case.
    EXPECT_EQ(b->IsInteractable(), GetParam().clicks);
}

// Blocking raycasts matters only to pointer hits, so Click called directly still works with it
// off. The labels become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Conditions, ButtonClickTest,
    ::testing::Values(ClickCase{"plain", [](Button&, GameObject&) {}, true},
                      ClickCase{"not_interactable", [](Button& b, GameObject&) { b.interactable = false; }, false},
                      ClickCase{"inactive", [](Button& b, GameObject&) { b.gameObject().SetActive(false); }, false},
                      ClickCase{"parent_inactive", [](Button&, GameObject& g) { g.SetActive(false); }, false},
                      ClickCase{"disabled", [](Button& b, GameObject&) { b.SetEnabled(false); }, false},
                      ClickCase{"group_not_interactable",
                                [](Button&, GameObject& g) { g.GetComponent<CanvasGroup>()->interactable = false; },
                                false},
                      ClickCase{"group_blocks_nothing",
                                [](Button&, GameObject& g) { g.GetComponent<CanvasGroup>()->blocksRaycasts = false; },
                                true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ControlsTest, AListenerMayReplaceTheListenersDuringAClick) {
    int clicks = 0;
    auto* b = MakeButton("Button", 10, 10, 50, 50, &clicks);
    // This listener clears the list it is being called from, itself included. The first click
    // still runs the counting listener for 1; the second runs only the replacement, which adds 10
    // and gives 11.
    b->AddListener([b, &clicks] {
        b->RemoveAllListeners();
        b->AddListener([&clicks] { clicks += 10; });
    });
    b->Click();
    EXPECT_EQ(clicks, 1);
    b->Click();
    EXPECT_EQ(clicks, 11);
}

TEST_F(ControlsTest, TheStickIsClampedMovesItsKnobAndReportsStartAndEndOnce) {
    auto* pad = Box("Joystick", 100, 100, 200, 200);
    auto* knob = Box("Knob", 0, 0, 20, 20, &pad->gameObject());
    auto* stick = pad->gameObject().AddComponent<Joystick>();
    stick->knob = knob;
    stick->radius = 60;
    std::vector<std::string> calls;
    stick->onMoveStart = [&] { calls.push_back("start"); };
    stick->onMoveEnd = [&] { calls.push_back("end"); };

    // The vector (3, 4) has length 5 and is scaled to length 1, giving (0.6, 0.8) in the same
    // direction. The knob sits at the axis times the radius of 60: (36, 48).
    stick->SetAxis({3, 4});
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.6f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.8f);
    EXPECT_FLOAT_EQ(knob->anchoredPosition.x, 36);
    EXPECT_FLOAT_EQ(knob->anchoredPosition.y, 48);
    stick->SetAxis({0.2f, -0.1f});  // inside the circle: kept as given
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.2f);
    EXPECT_FLOAT_EQ(stick->Vertical(), -0.1f);
    stick->SetAxis({0, 0});
    // The stick is already centred, so this must not report a second end. The change of deflection
    // before it did not report a second start either.
    stick->SetAxis({0, 0});
    EXPECT_EQ(knob->anchoredPosition, (Vec2{0, 0}));
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "end"}));
    // Hiding a deflected stick releases it.
    stick->SetAxis({1, 0});
    pad->gameObject().SetActive(false);
    EXPECT_EQ(stick->Axis(), (Vec2{0, 0}));
    EXPECT_EQ(calls.back(), "end");
}

TEST_F(ControlsTest, AHoldButtonReportsPressEveryFrameHeldAndRelease) {
    auto* hold = Box("ButtonFire", 0, 0, 50, 50)->gameObject().AddComponent<HoldButton>();
    int presses = 0, holds = 0, releases = 0;
    double heldGameTime = 0;
    hold->onPress = [&] { ++presses; };
    hold->onHold = [&] {
        ++holds;
        // Adding up deltaTime shows that the callback runs once per frame with the game clock
        // moving: 30 frames come to half a second.
        heldGameTime += world.time().deltaTime;
    };
    hold->onRelease = [&] { ++releases; };
    Frames(1);
    hold->Press();
    hold->Press();  // already held
    Frames(30);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(holds, 30);
    EXPECT_NEAR(heldGameTime, 0.5, 1e-4);
    hold->Release();
    // A button that is not held ignores a release, so the count stays at 1.
    hold->Release();
    Frames(10);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(holds, 30);

    hold->interactable = false;
    // A press on a non-interactable button is refused and must not leave it held.
    hold->Press();
    EXPECT_FALSE(hold->IsHeld());
    hold->interactable = true;
    hold->Press();
    hold->gameObject().SetActive(false);  // hiding a held button releases it
    // One release came from the earlier hold and one from hiding; the refused press added none.
    EXPECT_EQ(releases, 2);
}
