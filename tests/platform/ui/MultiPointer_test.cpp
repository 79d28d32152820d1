// Several pointers at once (the mouse and each finger, told apart by PointerEvent::id): a
// finger holds the joystick while another presses, holds or taps a button; each lift releases
// only its own control; two fingers on one control are one press.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "UiFixture.h"

using namespace platform;
using testing_support::UiFixture;
using Type = PointerEvent::Type;

namespace {

// The screen: a joystick centred on (200, 200) of radius 50, a fire HoldButton over
// (900..1000, 100..200) and a Button over (600..700, 400..500), in canvas pixels (y up).
enum class At { StickRight, StickUp, StickLeft, Fire, Button, Nowhere };

Vec2 CanvasPoint(At at) {
    switch (at) {
        case At::StickRight: return {225, 200};
        case At::StickUp: return {200, 250};
        case At::StickLeft: return {175, 200};
        case At::Fire: return {950, 150};
        case At::Button: return {650, 450};
        case At::Nowhere: return {1100, 650};
    }
    return {};
}

struct Touch {
    int id;
    Type type;
    At at;
};

// What the controls show after the step's events and one frame.
struct Step {
    std::vector<Touch> touches;
    Vec2 axis;
    bool fireHeld;
    int firePresses;  // onPress calls so far
    int clicks;       // the Button's clicks so far
};

struct Case {
    std::string name;
    std::vector<Step> steps;
};

std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

const Case kCases[] = {
    {"StickDraggedWhileAnotherFingerHoldsFireThenFireLifts",
     {
         {{{0, Type::Down, At::StickRight}}, {0.5f, 0}, false, 0, 0},
         {{{1, Type::Down, At::Fire}}, {0.5f, 0}, true, 1, 0},
         {{{0, Type::Move, At::StickUp}}, {0, 1}, true, 1, 0},
         {{{1, Type::Up, At::Fire}}, {0, 1}, false, 1, 0},
         {{{0, Type::Move, At::StickLeft}}, {-0.5f, 0}, false, 1, 0},
         {{{0, Type::Up, At::StickLeft}}, {0, 0}, false, 1, 0},
     }},
    {"TheStickFingerLiftsWhileFireIsHeld",
     {
         {{{0, Type::Down, At::StickUp}, {1, Type::Down, At::Fire}}, {0, 1}, true, 1, 0},
         {{{0, Type::Up, At::StickUp}}, {0, 0}, true, 1, 0},
         {{{1, Type::Move, At::Fire}}, {0, 0}, true, 1, 0},
         {{{1, Type::Up, At::Fire}}, {0, 0}, false, 1, 0},
     }},
    {"TapsOfASecondFingerFireAndClickWhileTheStickIsHeld",
     {
         {{{0, Type::Down, At::StickRight}}, {0.5f, 0}, false, 0, 0},
         {{{1, Type::Down, At::Fire}, {1, Type::Up, At::Fire}}, {0.5f, 0}, false, 1, 0},
         {{{1, Type::Down, At::Button}, {1, Type::Up, At::Button}}, {0.5f, 0}, false, 1, 1},
         {{{2, Type::Down, At::Button}, {2, Type::Up, At::Button}}, {0.5f, 0}, false, 1, 2},
         {{{0, Type::Up, At::StickRight}}, {0, 0}, false, 1, 2},
     }},
    {"TwoFingersOnFireAreOnePressHeldUntilBothLift",
     {
         {{{0, Type::Down, At::Fire}, {1, Type::Down, At::Fire}}, {0, 0}, true, 1, 0},
         {{{0, Type::Up, At::Fire}}, {0, 0}, true, 1, 0},
         {{{1, Type::Up, At::Fire}}, {0, 0}, false, 1, 0},
     }},
    {"TwoFingersOnAButtonClickItOnceWhenTheLastLifts",
     {
         {{{0, Type::Down, At::Button}, {1, Type::Down, At::Button}}, {0, 0}, false, 0, 0},
         {{{1, Type::Up, At::Button}}, {0, 0}, false, 0, 0},
         {{{0, Type::Up, At::Button}}, {0, 0}, false, 0, 1},
     }},
    {"ASecondFingerOnAHeldStickLeavesItToTheFirst",
     {
         {{{0, Type::Down, At::StickRight}, {1, Type::Down, At::StickLeft}}, {0.5f, 0}, false, 0, 0},
         {{{1, Type::Move, At::StickUp}, {1, Type::Up, At::StickUp}}, {0.5f, 0}, false, 0, 0},
         {{{0, Type::Move, At::StickUp}}, {0, 1}, false, 0, 0},
     }},
    {"TheMouseHoldsFireWhileAFingerDrivesAndALostReleaseEndsOnlyItsOwnPress",
     {
         {{{0, Type::Down, At::Fire}, {3, Type::Down, At::StickRight}}, {0.5f, 0}, true, 1, 0},
         // The finger goes down again without having lifted: its old press ends, fire stays.
         {{{3, Type::Down, At::StickUp}}, {0, 1}, true, 1, 0},
         {{{3, Type::Down, At::Nowhere}}, {0, 0}, true, 1, 0},
         {{{0, Type::Up, At::Fire}, {3, Type::Up, At::Nowhere}}, {0, 0}, false, 1, 0},
     }},
};

}  // namespace

class MultiPointerTest : public UiFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(MultiPointerTest, EachPointerKeepsItsOwnControl) {
    auto* stick = Box("Joystick", 100, 100, 200, 200)->gameObject().AddComponent<Joystick>();
    stick->radius = 50;
    auto* fireRect = Box("ButtonFire", 900, 100, 100, 100);
    fireRect->gameObject().AddComponent<Image>();
    auto* fire = fireRect->gameObject().AddComponent<HoldButton>();
    int presses = 0, clicks = 0;
    fire->onPress = [&] { ++presses; };
    MakeButton("ButtonPause", 600, 400, 100, 100, &clicks);

    int n = 0;
    for (const Step& step : GetParam().steps) {
        ++n;
        for (const Touch& t : step.touches) {
            Vec2 c = CanvasPoint(t.at);
            world.InputState().QueuePointer({t.type, Screen(c.x, c.y), t.id});
        }
        Frames(1);
        EXPECT_EQ(stick->Axis(), step.axis) << "step " << n;
        EXPECT_EQ(fire->IsHeld(), step.fireHeld) << "step " << n;
        EXPECT_EQ(presses, step.firePresses) << "step " << n;
        EXPECT_EQ(clicks, step.clicks) << "step " << n;
    }
    EXPECT_EQ(world.InputState().LastDevice(), Device::Pointer);
}

INSTANTIATE_TEST_SUITE_P(Touches, MultiPointerTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(MultiPointerTest, KeysDriveTheStickAgainOnlyWhenNoFingerHoldsItAndTheFocusFollowsTheLastDevice) {
    auto* stick = Box("Joystick", 100, 100, 200, 200)->gameObject().AddComponent<Joystick>();
    stick->radius = 50;
    auto* fire = Box("ButtonFire", 900, 100, 100, 100)->gameObject().AddComponent<HoldButton>();
    // A finger on fire, another on the stick: the arrows leave the held stick alone.
    world.InputState().QueuePointer({Type::Down, Screen(950, 150), 1});
    world.InputState().QueuePointer({Type::Down, Screen(225, 200), 0});
    Frames(1);
    world.InputState().QueueKey(Key::Up, true);
    Frames(1);
    EXPECT_EQ(stick->Axis(), (Vec2{0.5f, 0}));
    EXPECT_EQ(world.InputState().LastDevice(), Device::Keyboard);
    // The stick's finger lifts while fire is still held: now the keys take the stick.
    world.InputState().QueuePointer({Type::Up, Screen(225, 200), 0});
    Frames(1);
    EXPECT_EQ(stick->Axis(), (Vec2{0, 1}));
    EXPECT_TRUE(fire->IsHeld());
    world.InputState().QueueKey(Key::Up, false);
    world.InputState().QueuePointer({Type::Down, Screen(200, 250), 2});
    Frames(1);
    EXPECT_EQ(stick->Axis(), (Vec2{0, 1}));
    EXPECT_EQ(world.InputState().LastDevice(), Device::Pointer) << "a finger going down is the pointer again";
}
