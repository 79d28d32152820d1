// Key edges: a press is seen by the frame and by the next physics step, even a later one.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {
// Queued events turn into held keys and press or release edges, and these tests pin when each
// becomes visible. Nothing queued shows until BeginFrame applies it, and EndFrame closes the frame
// so that its edges are gone in the next. The engine test lets a component count the edges its
// Update and FixedUpdate see through the world's input state. The others drive a bare Input by
// hand: queue, BeginFrame, read, EndFrame.
struct KeyWatcher : Component {
    int fixedDowns = 0, frameDowns = 0;
    // The bool adds 0 or 1 per call, so a total of 1 means that exactly one step saw the press; an
    // edge repeated in a second step would give 2.
    void FixedUpdate() override { fixedDowns += world().InputState().GetKeyDown(Key::Space); }
    void Update() override { frameDowns += world().InputState().GetKeyDown(Key::Space); }
};
}  // namespace

class InputTest : public EngineFixture {};

TEST_F(InputTest, APressIsRememberedForTheNextPhysicsStep) {
    auto* w = world.CreateObject("W")->AddComponent<KeyWatcher>();
    Frames(1);
    world.SetTimeScale(0);  // frames without physics steps
    // No release is ever queued, so the key stays down to the end of the test and only the edge
    // comes and goes.
    world.InputState().QueueKey(Key::Space, true);
    Frames(3);
    // Three frames ran with the key down, but only the first of them has the edge.
    EXPECT_EQ(w->frameDowns, 1);
    EXPECT_EQ(w->fixedDowns, 0);
    world.SetTimeScale(1);
    Frames(3);
    EXPECT_EQ(w->fixedDowns, 1) << "once, in the first step after the press";
    EXPECT_TRUE(world.InputState().GetKey(Key::Space));
}

TEST(KeyNames, ScriptNamesMapToKeys) {
    EXPECT_EQ(KeyFromName("Space"), Key::Space);
    EXPECT_EQ(KeyFromName("Escape"), Key::Escape);
    // An unknown name gives no key at all rather than some default.
    EXPECT_EQ(KeyFromName("Nope"), std::nullopt);
}

TEST(KeyboardAxis, ArrowsAndWasdActLikeAStick) {
    Input in;
    in.QueueKey(Key::Left, true);
    in.QueueKey(Key::W, true);
    in.BeginFrame();
    // Left gives x = -1 and W gives y = +1, so arrows and letters mix. The diagonal is not scaled
    // to length 1.
    EXPECT_EQ(in.KeyboardAxis(), (Vec2{-1, 1}));
}

TEST(AnyKeyDownOrUp, SeesAnEdgeInItsFrameAndItsStepOnly) {
    Input in;
    in.BeginFrame();
    EXPECT_FALSE(in.AnyKeyDownOrUp());
    in.EndFrame();
    in.QueueKey(Key::Space, true);
    in.BeginFrame();
    EXPECT_TRUE(in.AnyKeyDownOrUp());
    // From here the same question is answered from the physics step's own edges, not the frame's.
    in.SetInFixedStep(true);
    EXPECT_TRUE(in.AnyKeyDownOrUp()) << "the step has not seen the press yet";
    // Ending the step uses up the press for steps, so a second step in the same frame would see no
    // edge.
    in.EndFixedStep();
    EXPECT_FALSE(in.AnyKeyDownOrUp());
    in.SetInFixedStep(false);
    in.EndFrame();
    in.BeginFrame();
    EXPECT_FALSE(in.AnyKeyDownOrUp()) << "a held key is no edge";
    in.EndFrame();
    in.QueueKey(Key::Space, false);
    in.BeginFrame();
    // A release counts as an edge just as a press does.
    EXPECT_TRUE(in.AnyKeyDownOrUp());
}

// Each source holds its keys on its own: a key is down while any source holds it, and a source
// that lets go, goes away or loses the window releases only what it holds.
struct HeldCase {
    const char* name;
    std::function<void(Input&)> before;  // applied, then a frame
    std::function<void(Input&)> then;    // applied, then a frame
    bool leftHeld;
    bool leftUpEdge;
    // Defaults to false because only the last case presses the key in the frame under test.
    bool leftDownEdge = false;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class HeldBySource : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldBySource, AKeyIsReleasedOnlyWhenTheLastSourceLetsGo) {
    const HeldCase& c = GetParam();
    Input in;
    c.before(in);
    in.BeginFrame();
    // Closes the frame in which the first keys went down, so the edges read below come only from
    // what the second action did.
    in.EndFrame();
    c.then(in);
    in.BeginFrame();
    EXPECT_EQ(in.GetKey(Key::Left), c.leftHeld);
    EXPECT_EQ(in.GetKeyUp(Key::Left), c.leftUpEdge);
    EXPECT_EQ(in.GetKeyDown(Key::Left), c.leftDownEdge) << "a second source on a held key is no new press";
}

// Left is held twice here: by the keyboard key, and by the stick, whose x of -1 counts as Left.
const auto keyboardAndStick = [](Input& in) {
    in.QueueKey(Key::Left, true);
    in.QueueStick({-1, 0});
};

INSTANTIATE_TEST_SUITE_P(
    Sources, HeldBySource,
    ::testing::Values(HeldCase{"StickCentredKeyboardStillHolds", keyboardAndStick,
                               [](Input& in) {
                                   in.QueueStick({0, 0});
                               },
                               true, false},
                      HeldCase{"KeyboardLiftedStickStillHolds", keyboardAndStick,
                               [](Input& in) { in.QueueKey(Key::Left, false); }, true, false},
                      HeldCase{"PadUnpluggedKeyboardStillHolds", keyboardAndStick,
                               [](Input& in) { in.ReleaseSource(Device::Gamepad, 0); }, true, false},
                      HeldCase{"OtherPadLetsGo",
                               [](Input& in) {
                                   in.QueuePadButton(PadButton::DPadLeft, true, 0);
                                   // The last argument tells the pads apart. Pad 1 lets go later
                                   // while pad 0 still holds, so Left stays down.
                                   in.QueuePadButton(PadButton::DPadLeft, true, 1);
                               },
                               [](Input& in) { in.QueuePadButton(PadButton::DPadLeft, false, 1); }, true, false},
                      HeldCase{"BothLetGo", keyboardAndStick,
                               [](Input& in) {
                                   in.QueueKey(Key::Left, false);
                                   in.QueueStick({0, 0});
                               },
                               false, true},
                      HeldCase{"FocusLostReleasesEverySource", keyboardAndStick,
                               [](Input& in) { in.QueueFocus(false); }, false, true},
                      HeldCase{"FocusLostReleasesAPressStillQueued", [](Input&) {},
                               [](Input& in) {
                                   // Press and focus loss land in the same frame: the key ends up
                                   // released, yet both its down and its up edge are reported.
                                   in.QueueKey(Key::Left, true);
                                   in.QueueFocus(false);
                               },
                               false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeldBySource, AStickHeldThroughAFocusLossPressesAgainWhenItIsReadBack) {
    Input in;
    in.QueueStick({-1, 0});
    in.BeginFrame();
    in.EndFrame();
    in.QueueFocus(false);
    in.BeginFrame();
    in.EndFrame();
    ASSERT_FALSE(in.GetKey(Key::Left));
    // The value is the same as before the focus loss, but it must count as a new press because the
    // loss dropped the stick's hold on Left.
    in.QueueStick({-1, 0});  // the device layer reads the stick back once the window has the focus
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(Key::Left));
}

// The browser's back gesture is the back key, but the finger stays the input in use: the hints
// keep naming taps, not keys.
TEST(HeldBySource, AKeyATouchGestureStandsForKeepsThePointerAsTheInputInUse) {
    Input in;
    in.QueuePointer({PointerEvent::Type::Down, {10, 10}});
    in.QueuePointer({PointerEvent::Type::Up, {10, 10}});
    in.BeginFrame();
    in.EndFrame();
    // The third argument names the device the key stands for; it is what keeps LastDevice on the
    // pointer after a key event.
    in.QueueKey(Key::Escape, true, Device::Pointer);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(Key::Escape));
    EXPECT_EQ(in.LastDevice(), Device::Pointer);
    in.EndFrame();
    in.QueueKey(Key::Escape, false, Device::Pointer);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyUp(Key::Escape));
}
