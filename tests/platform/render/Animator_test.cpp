// Animators on the manual clock: frames by game time, looping and holding, frame events and the
// one "end", restarts, and the atlas's animation table.
#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/render/AnimationLibrary.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

// Checks how an animator turns elapsed game time into sprite names and event strings. The fixture
// registers a library with one clip that plays once and one that loops, and puts a sprite renderer
// and an animator on the same object. Play picks a state, Frames advances the clock, and the tests
// read the renderer's sprite and the journal that onEvent fills. The library tests at the end work
// without a world and check how clips are read from JSON.
class AnimatorTest : public EngineFixture {
protected:
    AnimatorTest() {
        // 10 fps: a frame every 6 frames of 1/60 s.
        library.Add("blast", {{"b0", "b1", "b2"}, 10, false, {{1, "hit"}}});
        // Two frames at 10 fps make a pass of 12 clock frames, and the event on frame 0 marks the
        // start of each pass.
        library.Add("tread", {{"t0", "t1"}, 10, true, {{0, "step"}}});
        world.SetService<AnimationLibrary>(&library);
        auto* o = world.CreateObject("Effect");
        sprite = o->AddComponent<SpriteRenderer>();
        animator = o->AddComponent<Animator>();
        animator->onEvent = [this](const std::string& e) { journal.push_back(e); };
    }
    // The library is a member here and dies before the world in the base class, so the world must
    // let go of the pointer first.
    ~AnimatorTest() override { world.SetService<AnimationLibrary>(nullptr); }

    AnimationLibrary library;
    SpriteRenderer* sprite = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ANonLoopingStateHoldsItsLastFrameAndEndsOnce) {
    animator->Play("blast");
    EXPECT_EQ(sprite->sprite, "b0");  // shown at once
    Frames(5);
    EXPECT_EQ(sprite->sprite, "b0");
    // The sixth clock frame completes 0.1 s, which is one animation frame, so b1 appears and its
    // "hit" is reported.
    Frames(1);
    EXPECT_EQ(sprite->sprite, "b1");
    EXPECT_EQ(journal, (std::vector<std::string>{"hit"}));
    Frames(6);
    EXPECT_EQ(sprite->sprite, "b2");
    EXPECT_FALSE(animator->IsFinished());
    Frames(6);  // the last frame has had its time: 0.3 s
    EXPECT_TRUE(animator->IsFinished());
    // A further second of holding the last frame must not add another "end" to the journal.
    Frames(60);
    EXPECT_EQ(sprite->sprite, "b2");
    EXPECT_EQ(journal, (std::vector<std::string>{"hit", "end"}));
}

TEST_F(AnimatorTest, ALoopingStateWrapsAndReportsItsEventEachPass) {
    animator->Play("tread");
    Frames(1);
    EXPECT_EQ(journal.size(), 1u);  // frame 0's event comes with the first Update
    // Twelve frames in all complete one pass: the state is back on t0 and "step" has been reported
    // a second time.
    Frames(11);
    EXPECT_EQ(sprite->sprite, "t0");
    EXPECT_EQ(journal.size(), 2u);
    Frames(6);
    EXPECT_EQ(sprite->sprite, "t1");
    EXPECT_FALSE(animator->IsFinished());
}

TEST_F(AnimatorTest, GameTimeDrivesIt) {
    animator->Play("blast");
    world.SetTimeScale(0);
    Frames(60);
    EXPECT_EQ(sprite->sprite, "b0");
    world.SetTimeScale(1);
    animator->speed = 2;
    // Three frames at double speed count as 6/60 s, just enough to reach b1; at normal speed that
    // takes six.
    Frames(3);
    EXPECT_EQ(sprite->sprite, "b1");
}

TEST_F(AnimatorTest, PlayRestartsOnlyAnotherStateUnlessForced) {
    animator->Play("blast");
    // Seven frames put the clip on b1, so the sprite tells a restart, which shows b0, from a Play
    // that was ignored.
    Frames(7);
    animator->Play("blast");
    EXPECT_EQ(sprite->sprite, "b1");
    animator->Play("blast", true);
    EXPECT_EQ(sprite->sprite, "b0");
    animator->Play("tread");
    EXPECT_EQ(animator->CurrentState(), "tread");
    EXPECT_EQ(sprite->sprite, "t0");
    // Re-enabling (a pooled effect spawned again) starts the state over.
    Frames(7);
    animator->gameObject().SetActive(false);
    animator->gameObject().SetActive(true);
    EXPECT_EQ(sprite->sprite, "t0");
}

TEST_F(AnimatorTest, AnEventHandlerMayPlayAnotherState) {
    animator->onEvent = [this](const std::string& e) {
        journal.push_back(e);
        // Switches state from inside the animator's own event call, so the animator must not carry
        // on with the old clip once the handler returns.
        if (e == "hit") animator->Play("tread");
    };
    animator->Play("blast");
    // Thirty frames are well past the 18 that "blast" lasts, so an "end" left over from the
    // abandoned state would have shown up by now.
    Frames(30);
    EXPECT_EQ(animator->CurrentState(), "tread");
    EXPECT_EQ(journal.front(), "hit");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "end"), 0);
}

TEST_F(AnimatorTest, AnUnknownStateOrNoLibraryDoesNothing) {
    animator->Play("missing");
    Frames(10);
    EXPECT_TRUE(journal.empty());
    // With the service withdrawn even a state that was known before has no clip to play, and Play
    // must cope with that.
    world.SetService<AnimationLibrary>(nullptr);
    animator->Play("blast");
    Frames(10);
    EXPECT_TRUE(journal.empty());
}

TEST(AnimationLibraryTest, ReadsTheAtlasAnimations) {
    AnimationLibrary library;
    // "idle" leaves out fps, loop and events; the check further down shows that a missing loop
    // means true. The event key is text in JSON but a frame number in the clip.
    ASSERT_TRUE(library.LoadFromJson(R"({"sprites": {}, "animations": {
        "boom": {"frames": ["a", "b"], "fps": 12, "loop": false, "events": {"1": "hit"}},
        "idle": {"frames": ["c"]}}})"));
    ASSERT_EQ(library.Size(), 2u);
    const AnimationClip* boom = library.Find("boom");
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(boom->frames, (std::vector<std::string>{"a", "b"}));
    EXPECT_FLOAT_EQ(boom->fps, 12);
    EXPECT_FALSE(boom->loop);
    EXPECT_EQ(boom->events.at(1), "hit");
    EXPECT_TRUE(library.Find("idle")->loop);
    EXPECT_EQ(library.States(), (std::vector<std::string>{"boom", "idle"}));
}

// The last document pairs a good clip with one whose event names frame 3 of a single-frame clip.
// The size of 0 shows that the good clip is not kept when a later one is refused.
TEST(AnimationLibraryTest, RefusesMalformedDocumentsWhole) {
    for (const char* bad :
         {"not json", R"({"animations": []})", R"({"animations": {"x": {"frames": []}}})",
          R"({"animations": {"x": {"frames": ["a"], "fps": 0}}})",
          R"({"animations": {"ok": {"frames": ["a"]}, "x": {"frames": ["a"], "events": {"3": "e"}}}})"}) {
        AnimationLibrary library;
        EXPECT_FALSE(library.LoadFromJson(bad)) << bad;
        EXPECT_EQ(library.Size(), 0u) << bad;
    }
}
