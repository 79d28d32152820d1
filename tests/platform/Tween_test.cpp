// Tweens: exact ends, easing, clocks, pause/resume/kill, and targets that go away.
#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/TweenSystem.h"
#include "support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

// The world belongs to the base class, so it is already built when the target's initialiser runs.
// Googletest makes a new fixture for each test, so the target starts fresh every time.
class TweenTest : public EngineFixture {
protected:
    GameObject* target = world.CreateObject("T");
    float X() const { return target->transform().Position().x; }
};

// A frame lasts 1/60 s, so three frames are 0.05 s, half of the duration, and ten more run well
// past the end. The exact comparison with 0.12f requires the last step to land on the end value
// without rounding error.
TEST_F(TweenTest, MoveEndsExactlyOnItsTargetAndCompletesOnce) {
    int completed = 0;
    world.Tweens().MoveX(*target, 0.12f, 0.1f).OnComplete([&] { ++completed; });
    Frames(3);
    EXPECT_GT(X(), 0.0f);
    EXPECT_LT(X(), 0.12f);
    Frames(10);
    EXPECT_EQ(X(), 0.12f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(world.Tweens().IsTweening(*target));
}

// After 0.75 s in all, the tween is 0.25 s into its 0.5 s, halfway from 1 to 2. A start value read
// at creation would be 0 and give about 1.0 instead.
TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    world.Tweens().MoveX(*target, 2.0f, 0.5f).SetDelay(0.5f);
    Seconds(0.25);
    target->transform().SetPosition({1, 0, 0});
    Seconds(0.5);
    EXPECT_NEAR(X(), 1.5f, 0.05f) << "halfway from where it stood when the delay ended";
}

TEST_F(TweenTest, GameTimeTweensPauseAtTimeScaleZeroRealTimeTweensRun) {
    auto* other = world.CreateObject("O");
    world.Tweens().MoveX(*target, 1.0f, 1.0f);
    world.Tweens().MoveX(*other, 1.0f, 1.0f).SetRealTime();
    world.SetTimeScale(0);
    Seconds(1.5);
    EXPECT_EQ(X(), 0.0f);
    EXPECT_EQ(other->transform().Position().x, 1.0f);
}

TEST_F(TweenTest, KilledTweensNeverCompletePausedOnesStandStill) {
    int completed = 0;
    world.Tweens().MoveX(*target, 1.0f, 0.5f).OnComplete([&] { ++completed; });
    Seconds(0.1);
    world.Tweens().PauseAll(*target);
    float held = X();
    // This wait is longer than the 0.4 s the tween has left, so one whose clock kept running would
    // have reached 1.0.
    Seconds(1);
    EXPECT_EQ(X(), held);
    world.Tweens().ResumeAll(*target);
    Seconds(0.1);
    EXPECT_GT(X(), held);
    world.Tweens().KillAll(*target);
    Seconds(1);
    EXPECT_EQ(completed, 0);
    EXPECT_LT(X(), 1.0f);
}

TEST_F(TweenTest, TweensOfADestroyedTargetEndSilently) {
    int completed = 0;
    world.Tweens().MoveX(*target, 1.0f, 0.5f).OnComplete([&] { ++completed; });
    world.Destroy(target);
    Seconds(1);
    EXPECT_EQ(completed, 0);
    // The count shows that the tween was removed from the system, not just skipped.
    EXPECT_EQ(world.Tweens().Count(), 0u);
}

TEST(Easing, OutBackOvershootsAndLands) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // OutQuad at 0.5 gives 1 - 0.5 * 0.5 = 0.75.
    for (auto c : {Case{Ease::Linear, 0.25f, 0.25f}, Case{Ease::OutBack, 0, 0}, Case{Ease::OutBack, 1, 1},
                   Case{Ease::OutQuad, 0.5f, 0.75f}, Case{Ease::InOutQuad, 0.5f, 0.5f}})
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    float peak = 0;
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, Evaluate(Ease::OutBack, i / 100.0f));
    EXPECT_GT(peak, 1.05f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f, 3.0f), Evaluate(Ease::OutBack, 0.7f, 1.0f)) << "more overshoot";
}

// The action adds a tween while the system is still finishing another. The first ends at 0.1 s, so
// at 0.15 s the way back is under way, and by 0.3 s both are over.
TEST_F(TweenTest, ACompletionThatStartsANewTweenOnTheSameTargetChainsCleanly) {
    std::vector<std::string> done;
    world.Tweens().MoveX(*target, 1.0f, 0.1f).OnComplete([&] {
        done.push_back("there");
        EXPECT_FALSE(world.Tweens().IsTweening(*target)) << "the finished tween is over before its action";
        world.Tweens().MoveX(*target, 0.0f, 0.1f).OnComplete([&] { done.push_back("back"); });
    });
    Seconds(0.15);
    EXPECT_EQ(done, (std::vector<std::string>{"there"}));
    EXPECT_TRUE(world.Tweens().IsTweening(*target));
    Seconds(0.15);
    EXPECT_EQ(done, (std::vector<std::string>{"there", "back"}));
    EXPECT_EQ(X(), 0.0f);
    EXPECT_EQ(world.Tweens().Count(), 0u);
}
