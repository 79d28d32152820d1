// Key edges: a press is seen by the frame and by the next physics step, even a later one.
#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {
// Counts the physics steps and the frames in which the key reads as newly pressed; each true adds
// one.
struct KeyWatcher : Component {
    int fixedDowns = 0, frameDowns = 0;
    void FixedUpdate() override { fixedDowns += world().InputState().GetKeyDown(Key::Space); }
    void Update() override { frameDowns += world().InputState().GetKeyDown(Key::Space); }
};
}  // namespace

class InputTest : public EngineFixture {};

TEST_F(InputTest, APressIsRememberedForTheNextPhysicsStep) {
    auto* w = world.CreateObject("W")->AddComponent<KeyWatcher>();
    Frames(1);
    // The press must show in just one of the three frames below, yet stay pending for a physics
    // step that has not come.
    world.SetTimeScale(0);  // frames without physics steps
    world.InputState().QueueKey(Key::Space, true);
    Frames(3);
    EXPECT_EQ(w->frameDowns, 1);
    EXPECT_EQ(w->fixedDowns, 0);
    world.SetTimeScale(1);
    Frames(3);
    // Several steps may run in these frames, and the press may count in only one of them.
    EXPECT_EQ(w->fixedDowns, 1) << "once, in the first step after the press";
    EXPECT_TRUE(world.InputState().GetKey(Key::Space));
}

TEST(KeyNames, ScriptNamesMapToKeys) {
    EXPECT_EQ(KeyFromName("Space"), Key::Space);
    EXPECT_EQ(KeyFromName("Escape"), Key::Escape);
    EXPECT_EQ(KeyFromName("Nope"), std::nullopt);
}

TEST(KeyboardAxis, ArrowsAndWasdActLikeAStick) {
    Input in;
    in.QueueKey(Key::Left, true);
    in.QueueKey(Key::W, true);
    // Queued keys take effect when a frame begins.
    in.BeginFrame();
    // Left gives x = -1 and W gives y = 1; the diagonal is not scaled to unit length.
    EXPECT_EQ(in.KeyboardAxis(), (Vec2{-1, 1}));
}
