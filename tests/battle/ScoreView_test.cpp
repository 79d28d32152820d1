// The floating score label: where it stands, when it has popped to size, when it rises and
// when it is hidden — all on game time.
#include <gtest/gtest.h>

#include "battle/ScoreView.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/render/TextMesh.h"
#include "support/GameFixture.h"

namespace testing_support {
namespace {

class ScoreViewTest : public GameFixture {
protected:
    // Takes a label from the pool and fills it, as the battle does.
    platform::GameObject* Spawn(platform::Vec2 at, int score) {
        auto* label = world.ObjectPool().Spawn("ScorePrefab");
        label->GetComponent<ScoreView>()->SetInfor(at, score);
        return label;
    }
    static float Y(platform::GameObject* o) { return o->transform().Position().y; }
    static float ScaleX(platform::GameObject* o) { return o->transform().LocalScale().x; }
};

TEST_F(ScoreViewTest, StandsAboveThePointAndShowsTheScore) {
    auto* label = Spawn({1.0f, -2.0f}, 200);
    EXPECT_EQ(label->GetComponent<platform::TextMesh>()->text, "200");
    EXPECT_FLOAT_EQ(label->transform().Position().x, 1.0f);
    EXPECT_FLOAT_EQ(Y(label), -1.9f);
    EXPECT_FLOAT_EQ(ScaleX(label), 0);
    Frames(1);
    EXPECT_EQ(label->GetComponent<platform::TextMesh>()->sortingOrder, 3);
}

TEST_F(ScoreViewTest, PopsRisesAndHidesOnTime) {
    auto* label = Spawn({0.5f, 1.0f}, 100);
    auto* view = label->GetComponent<ScoreView>();

    Frames(9);  // 0.15 s: growing, overshooting on the way
    EXPECT_GT(ScaleX(label), 0.5f);
    Frames(10);  // 0.32 s: full size
    EXPECT_NEAR(ScaleX(label), view->DefaultScale.x, 1e-4);

    Frames(22);  // 0.68 s: not yet rising
    EXPECT_FLOAT_EQ(Y(label), 1.1f);
    Frames(3);  // 0.73 s
    EXPECT_GT(Y(label), 1.1f);

    Frames(14);  // 0.97 s: still on show, nearly up
    EXPECT_TRUE(label->activeSelf());
    EXPECT_LT(Y(label), 1.3f);
    Frames(3);  // 1.02 s
    EXPECT_FALSE(label->activeSelf());
    EXPECT_NEAR(Y(label), 1.3f, 1e-4);
}

TEST_F(ScoreViewTest, StandsStillWhileTheGameIsPaused) {
    auto* label = Spawn({0, 0}, 100);
    world.SetTimeScale(0);
    Seconds(3);
    EXPECT_TRUE(label->activeSelf());
    EXPECT_FLOAT_EQ(ScaleX(label), 0);
    world.SetTimeScale(1);
    Seconds(1.1);
    EXPECT_FALSE(label->activeSelf());
}

TEST_F(ScoreViewTest, AReusedLabelPopsAgainFromItsNewPlace) {
    auto* first = Spawn({0, 0}, 100);
    Frames(42);  // 0.7 s: about to rise
    world.ObjectPool().Despawn(first);
    auto* second = Spawn({2.0f, 2.0f}, 500);
    ASSERT_EQ(second, first);
    EXPECT_FLOAT_EQ(ScaleX(second), 0);
    // The old rise and the old hide are gone: the label stays put and shown until its own time.
    Frames(40);
    EXPECT_TRUE(second->activeSelf());
    EXPECT_FLOAT_EQ(Y(second), 2.1f);
    Frames(21);
    EXPECT_FALSE(second->activeSelf());
    EXPECT_NEAR(Y(second), 2.3f, 1e-4);
}

}  // namespace
}  // namespace testing_support
