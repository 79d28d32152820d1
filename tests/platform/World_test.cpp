// The lifecycle and the frame order, pinned down by probes that journal their callbacks.
#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;
using testing_support::Probe;
using Journal = std::vector<std::string>;

// The probes write to the journal inherited from the fixture, and the label tells the entries of
// several probes apart.
class WorldTest : public EngineFixture {
protected:
    Probe* AddProbe(GameObject* o, const std::string& label) { return o->AddComponent<Probe>(journal, label); }
};

TEST_F(WorldTest, AwakeAndOnEnableAtCreationStartBeforeFirstUpdate) {
    auto* o = world.CreateObject("A");
    auto* p = AddProbe(o, "A");
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable"}));
    // Probes leave their update callbacks out of the journal unless this is set, which is why the
    // other tests can compare whole journals after running frames.
    p->logUpdates = true;
    Frames(1);
    // Stops the test here if entries are missing, because the next line reads index 2.
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(journal[2], "A.Start");
    EXPECT_EQ(journal.back(), "A.LateUpdate");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A.Start"), 1);
}

// While the build function runs, hooks are held back. They run when it ends, A before its child B,
// with Awake and OnEnable paired for each object. Start waits for the next frame.
TEST_F(WorldTest, InsideABuildAllAwakesComeBeforeAnyStart) {
    world.RegisterScene("S", [&](World& w) {
        auto* a = w.CreateObject("A");
        AddProbe(a, "A");
        EXPECT_TRUE(journal.empty()) << "hooks wait for the build to end";
        AddProbe(w.CreateObject("B", &a->transform()), "B");
    });
    world.LoadSceneNow("S");
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
    Frames(1);
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start"}));
}

// Switching off the parent leaves the child's own flag true and changes only its state in the
// hierarchy. The journal is cleared after creation, so a second Awake would show up in the
// comparison.
TEST_F(WorldTest, DeactivationRunsDownTheHierarchyAndAwakeRunsOnce) {
    auto* parent = world.CreateObject("P");
    auto* child = world.CreateObject("C", &parent->transform());
    AddProbe(child, "C");
    journal.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"C.OnDisable", "C.OnEnable"}));
}

TEST_F(WorldTest, ObjectCreatedInactiveAwakesOnlyWhenActivated) {
    GameObject* o = nullptr;
    {
        // Without this scope, AddComponent would run Awake at once, as in the first test. The
        // scope holds the hooks back until it closes, and by then the object is inactive.
        World::BuildScope build(world);
        o = world.CreateObject("A");
        AddProbe(o, "A");
        o->SetActive(false);
    }
    EXPECT_TRUE(journal.empty());
    o->SetActive(true);
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable"}));
}

TEST_F(WorldTest, DisablingAComponentSendsOnDisableButKeepsItAwake) {
    auto* o = world.CreateObject("A");
    auto* p = AddProbe(o, "A");
    // Lets Start run before the journal is cleared, so a second Start after enabling again would
    // be noticed.
    Frames(1);
    journal.clear();
    p->SetEnabled(false);
    p->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(journal, (Journal{"A.OnDisable", "A.OnEnable"}));
}

TEST_F(WorldTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    auto* o = world.CreateObject("A");
    AddProbe(o, "A");
    AddProbe(world.CreateObject("Child", &o->transform()), "Child");
    // The raw pointer is no longer valid once the frame has ended, so later checks go through this
    // Ref, lookups by name and the journal, which outlives the objects.
    Ref<GameObject> ref(o);
    world.Destroy(o);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    EXPECT_EQ(world.Find("A"), o);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(world.Find("Child"), nullptr);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "A.OnDestroy"), journal.end());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Child.OnDestroy"), journal.end());
}

TEST_F(WorldTest, SceneLoadHappensAtTheEndOfTheFrameAndKeepsSurvivors) {
    world.RegisterScene("One", [](World& w) { w.CreateObject("InOne"); });
    world.RegisterScene("Two", [](World& w) { w.CreateObject("InTwo"); });
    world.LoadSceneNow("One");
    auto* keeper = world.CreateObject("Keeper");
    world.DontDestroyOnLoad(keeper);
    // The scene change destroys this object, so it is held through a Ref that can be asked about
    // it afterwards. The keeper may stay a raw pointer because it survives the load.
    Ref<GameObject> inOne(world.Find("InOne"));
    world.LoadScene("Two");
    EXPECT_EQ(world.ActiveScene(), "One");
    Frames(1);
    EXPECT_EQ(world.ActiveScene(), "Two");
    EXPECT_FALSE(inOne);
    EXPECT_NE(world.Find("InTwo"), nullptr);
    EXPECT_EQ(world.Find("Keeper"), keeper);
}

TEST_F(WorldTest, FixedStepsFollowScaledTime) {
    struct Counter : Component {
        int fixed = 0, frames = 0;
        float fixedDelta = 0;
        void FixedUpdate() override {
            ++fixed;
            // Inside FixedUpdate, deltaTime is the length of the fixed step, not of the frame.
            fixedDelta = time().deltaTime;
        }
        void Update() override { ++frames; }
    };
    auto* c = world.CreateObject("C")->AddComponent<Counter>();
    // Sixty frames of 1/60 s make one second, which holds 50 steps of 0.02 s.
    Frames(60);
    EXPECT_EQ(c->frames, 60);
    EXPECT_EQ(c->fixed, 50);
    EXPECT_FLOAT_EQ(c->fixedDelta, 0.02f);
    world.SetTimeScale(0);
    Frames(60);
    EXPECT_EQ(c->fixed, 50) << "no physics steps while the time scale is 0";
    EXPECT_EQ(c->frames, 120);
    world.SetTimeScale(1);
    // A third of a second holds 16 whole steps of 0.02 s, since 0.333 / 0.02 is about 16.7. Real
    // time is neither capped nor scaled: two runs of 60 frames give 2 s, and the stall adds 5 to
    // make 7.
    Frames(1, 5.0);  // a 5 s stall
    EXPECT_EQ(c->fixed, 50 + 16) << "a stall owes at most a third of a second";
    EXPECT_NEAR(world.time().realtimeSinceStartup, 7.0, 1e-9);
}

TEST_F(WorldTest, RefsToComponentsReadAsNoneOnceDestroyed) {
    auto* o = world.CreateObject("A");
    auto* p = AddProbe(o, "A");
    Ref<Probe> ref(p);
    // Destroys the component alone; its object lives on and is queried below.
    world.Destroy(p);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "A.OnDestroy"), journal.end());
}

TEST_F(WorldTest, TemplatesAreBuiltByNameAndUnknownNamesAreReported) {
    // The builder returns the root of what it made, and Instantiate places that root at the given
    // position and records the template's name on it.
    world.RegisterTemplate("Thing", [](World& w) {
        auto* o = w.CreateObject("Thing");
        w.CreateObject("Part", &o->transform());
        return o;
    });
    auto* t = world.Instantiate("Thing", nullptr, Vec3{1, 2, 0});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->TemplateName(), "Thing");
    EXPECT_EQ(t->transform().Position(), (Vec3{1, 2, 0}));
    EXPECT_NE(t->FindChild("Part"), nullptr);
    // Has to exist before the failing call, so that it catches the message. An unknown name gives
    // a null result and a log entry and does not end the program.
    LogCapture log;
    EXPECT_EQ(world.Instantiate("Nothing"), nullptr);
    EXPECT_TRUE(log.Contains("No template named Nothing"));
}

TEST_F(WorldTest, TransformKeepsWorldPositionWhenReparented) {
    auto* a = world.CreateObject("A");
    a->transform().SetPosition({1, 1, 0});
    a->transform().SetRotation(90);
    auto* b = world.CreateObject("B");
    b->transform().SetPosition({1, 2, 0});
    // With true, the child stays where it is in the world and its local position is recomputed.
    // The offset from parent to child is (0, 1), which a parent turned by 90 degrees sees as (1,
    // 0).
    b->transform().SetParent(&a->transform(), true);
    EXPECT_NEAR(b->transform().Position().x, 1, 1e-6);
    EXPECT_NEAR(b->transform().Position().y, 2, 1e-6);
    EXPECT_NEAR(b->transform().LocalPosition().x, 1, 1e-6) << "a quarter turn maps world up onto local right";
    // The child follows its parent: local (1, 0) turned by 90 degrees is (0, 1), and added to the
    // origin this gives a world y of 1.
    a->transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(b->transform().Position().y, 1, 1e-6);
}
