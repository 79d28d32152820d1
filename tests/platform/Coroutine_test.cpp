// Timed sequences and scheduled calls: when they resume, and what stops them.
#include <gtest/gtest.h>

#include <functional>

#include "platform/CoroutineScheduler.h"
#include "platform/GameObject.h"
#include "platform/TweenSystem.h"
#include "support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

struct Runner : Component {
    std::vector<std::string> log;
    // The text is taken by value, since a coroutine keeps its parameters in its frame. A reference
    // to a temporary would dangle once the starting expression had ended.
    Co WaitThenNote(float seconds, std::string what) {
        co_await WaitForSeconds(seconds);
        log.push_back(what);
    }
    Co RealWaitThenNote(float seconds, std::string what) {
        co_await WaitForSecondsRealtime(seconds);
        log.push_back(what);
    }
    Co Phases() {
        log.push_back("start");
        co_await WaitForFixedUpdate();
        // Notes whether the world is inside a fixed step at the moment of resuming, which
        // separates a real fixed-step resume from one made elsewhere in the frame.
        log.push_back(time().inFixedStep ? "fixed(in step)" : "fixed");
        co_await NextFrame();
        log.push_back("frame");
        co_await WaitForEndOfFrame();
        log.push_back("end");
    }
    Co DeactivateSelf() {
        log.push_back("before");
        // Deactivating the object does not interrupt code that is already running. It only keeps
        // the sequence from resuming after its next co_await.
        gameObject().SetActive(false);
        log.push_back("runs on to its next wait");
        co_await NextFrame();
        log.push_back("never");
    }
};

}  // namespace

class CoroutineTest : public EngineFixture {
protected:
    // The world belongs to the base class and is built first, so it can already be used in this
    // initializer.
    Runner* runner = world.CreateObject("R")->AddComponent<Runner>();
};

TEST_F(CoroutineTest, RunsToItsFirstWaitAtOnceThenResumesInEachPhase) {
    runner->StartCoroutine(runner->Phases());
    // No frame has run yet, so "start" was written inside StartCoroutine itself.
    EXPECT_EQ(runner->log, (std::vector<std::string>{"start"}));
    Frames(2);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"start", "fixed(in step)", "frame", "end"}));
}

TEST_F(CoroutineTest, GameSecondsStandStillAtTimeScaleZeroRealSecondsDoNot) {
    runner->StartCoroutine(runner->WaitThenNote(1.5f, "game"));
    runner->StartCoroutine(runner->RealWaitThenNote(1.5f, "real"));
    world.SetTimeScale(0);
    // Two real seconds pass, more than the 1.5 both sequences wait for, but at time scale 0 the
    // game clock has not moved.
    Seconds(2);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"real"}));
    world.SetTimeScale(1);
    // A frame is 1/60 s, so 89 frames fall just short of 1.5 s and the next one reaches it.
    Frames(89);
    EXPECT_EQ(runner->log.size(), 1u) << "1.5 s of game time is 90 frames";
    Frames(1);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(CoroutineTest, DeactivationStopsSequencesButDisablingTheComponentDoesNot) {
    runner->StartCoroutine(runner->WaitThenNote(0.1f, "a"));
    runner->SetEnabled(false);
    Seconds(0.2);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"a"}));
    // Enabled again so that the second half tests the deactivation of the object and nothing else.
    runner->SetEnabled(true);
    runner->StartCoroutine(runner->WaitThenNote(0.1f, "b"));
    runner->gameObject().SetActive(false);
    runner->gameObject().SetActive(true);
    Seconds(0.2);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"a"})) << "reactivating does not revive a stopped sequence";
}

TEST_F(CoroutineTest, ASequenceThatDeactivatesItsObjectRunsOnToItsNextWaitAndStops) {
    runner->StartCoroutine(runner->DeactivateSelf());
    // The object is active again before the next frame, so the sequence is held back by having
    // been stopped and not by an inactive object.
    runner->gameObject().SetActive(true);
    Frames(3);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"before", "runs on to its next wait"}));
    EXPECT_EQ(world.Coroutines().Count(), 0u);
}

TEST_F(CoroutineTest, AnInactiveObjectCannotStartASequence) {
    runner->gameObject().SetActive(false);
    // An id of 0 means that nothing was started, so real sequences must never be given it.
    EXPECT_EQ(runner->StartCoroutine(runner->WaitThenNote(0, "x")), 0u);
}

TEST_F(CoroutineTest, DestroyingTheObjectStopsItsSequences) {
    runner->StartCoroutine(runner->WaitThenNote(0.5f, "x"));
    world.Destroy(&runner->gameObject());
    Seconds(1);
    EXPECT_EQ(world.Coroutines().Count(), 0u);
}

TEST_F(CoroutineTest, InvokesRunOnGameTimeAndKeepRunningWhileInactive) {
    int once = 0, repeat = 0;
    runner->Invoke("Once", 0.5f, [&] { ++once; });
    // The first call comes after 0.1 s and the later ones every 0.2 s. The sixth would be due at
    // 1.1 s, beyond the second that is run.
    runner->InvokeRepeating("Tick", 0.1f, 0.2f, [&] { ++repeat; });
    // Unlike a sequence, a scheduled call survives the deactivation of its object.
    runner->gameObject().SetActive(false);
    EXPECT_TRUE(runner->IsInvoking("Tick"));
    Seconds(1.0);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeat, 5) << "at 0.1, 0.3, 0.5, 0.7 and 0.9 s";
    runner->CancelInvoke("Tick");
    EXPECT_FALSE(runner->IsInvoking("Tick"));
    Seconds(1.0);
    EXPECT_EQ(repeat, 5);
}

TEST_F(CoroutineTest, InvokesStandStillAtTimeScaleZeroAndEndWithTheirComponent) {
    int n = 0;
    runner->Invoke("Later", 0.5f, [&] { ++n; });
    world.SetTimeScale(0);
    Seconds(2);
    EXPECT_EQ(n, 0);
    world.SetTimeScale(1);
    // The call still has its full 0.5 s to wait. Destroying the component must drop it, or it
    // would fire during the second that follows.
    world.Destroy(runner);
    Seconds(1);
    EXPECT_EQ(n, 0);
}

TEST_F(CoroutineTest, ASequenceThatStartsAnotherAndStopsItselfLeavesTheOtherRunning) {
    struct Relay : Component {
        std::vector<std::string> log;
        CoroutineId self = 0;
        Co Second() {
            co_await NextFrame();
            log.push_back("second");
        }
        Co First() {
            co_await NextFrame();
            // Starts and stops sequences while the scheduler is in the middle of resuming this
            // one, so its bookkeeping must bear changes during the walk.
            StartCoroutine(Second());
            StopCoroutine(self);
            log.push_back("first runs on to its wait");
            co_await NextFrame();
            log.push_back("never");
        }
    };
    auto* relay = world.CreateObject("Relay")->AddComponent<Relay>();
    // First reads self only after its first wait. StartCoroutine returns at that wait, so the id
    // is stored in time.
    relay->self = relay->StartCoroutine(relay->First());
    Frames(3);
    EXPECT_EQ(relay->log, (std::vector<std::string>{"first runs on to its wait", "second"}));
    EXPECT_FALSE(world.Coroutines().IsRunning(relay->self));
    EXPECT_EQ(world.Coroutines().Count(), 0u);
}

TEST_F(CoroutineTest, AnInvokeThatSchedulesItselfWithNoDelayRunsOncePerFrame) {
    int calls = 0;
    // The function captures itself by reference in order to schedule itself again, so the variable
    // has to live as long as calls may run.
    std::function<void()> again = [&] {
        ++calls;
        runner->Invoke("Again", 0, again);
    };
    runner->Invoke("Again", 0, again);
    Frames(3);
    // A call added with no delay must wait for the next frame. If it ran in the same one, the
    // frame would never end.
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(runner->IsInvoking("Again"));
}

TEST_F(CoroutineTest, InvokesScheduledFromAnInvokeRunWhenTheyAreDue) {
    std::vector<std::string> order;
    runner->Invoke("Outer", 0.1f, [&] {
        order.push_back("outer");
        runner->Invoke("Inner", 0.1f, [&] { order.push_back("inner"); });
    });
    // Outer runs at about 0.1 s and the delay of Inner counts from there, so Inner is due at about
    // 0.2 s: after this check, but before the one at 0.25 s.
    Seconds(0.15);
    EXPECT_EQ(order, (std::vector<std::string>{"outer"}));
    Seconds(0.1);
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner"}));
}

TEST(CoroutineTeardown, DestroyingTheWorldFreesWaitingSequencesWhileItsSystemsStillExist) {
    // A sequence's locals are destroyed with its frame; one that tidies up through the world
    // must find the world's systems still there.
    struct Tidy {
        World& world;
        size_t* seen;
        // The added 1 separates the outcomes: 0 means that the destructor never ran, 1 that it ran
        // and found no tweens.
        ~Tidy() { *seen = world.Tweens().Count() + 1; }
    };
    struct Waiter : Component {
        size_t* seen = nullptr;
        Co Forever() {
            Tidy tidy{world(), seen};
            // The condition never holds, so the frame, with tidy in it, stays alive until the
            // world is destroyed.
            co_await WaitUntil([] { return false; });
        }
    };
    size_t seen = 0;
    {
        // The clock is declared before the world, so it is destroyed after it. The variable seen
        // lies outside the block because it is written during that destruction.
        ManualClock clock;
        World world(clock);
        auto* w = world.CreateObject("W")->AddComponent<Waiter>();
        w->seen = &seen;
        w->StartCoroutine(w->Forever());
        clock.Advance(1.0 / 60);
        world.RunFrame();
        EXPECT_EQ(seen, 0u);
    }
    EXPECT_EQ(seen, 1u) << "the frame was freed, and the tweens were still there to ask";
}
