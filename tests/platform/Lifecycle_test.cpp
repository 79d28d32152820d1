// The lifecycle at its edges: hooks that destroy, deactivate or re-parent while the world is
// calling them, builds, scene loads and the teardown walks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/GameObject.h"
#include "support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;
using testing_support::Probe;
using Journal = std::vector<std::string>;

namespace {

// A probe that also does something of its own in a hook, after journaling it.
struct Actor : Probe {
    using Probe::Probe;
    // Set by the test; a hook left empty only journals. Since journaling comes first, the entry is
    // there even when the action destroys or deactivates the object.
    std::function<void()> onAwake, onEnable, onStart, onDisable, onDestroy;
    void Awake() override {
        Probe::Awake();
        if (onAwake) onAwake();
    }
    void OnEnable() override {
        Probe::OnEnable();
        if (onEnable) onEnable();
    }
    void Start() override {
        Probe::Start();
        if (onStart) onStart();
    }
    void OnDisable() override {
        Probe::OnDisable();
        if (onDisable) onDisable();
    }
    void OnDestroy() override {
        Probe::OnDestroy();
        if (onDestroy) onDestroy();
    }
};

}  // namespace

class LifecycleTest : public EngineFixture {
protected:
    // Entries read "label.Hook" and land in the fixture's journal, so hooks of several objects can
    // be compared in one order.
    Probe* AddProbe(GameObject* o, const std::string& label) { return o->AddComponent<Probe>(journal, label); }
    // An actor whose hooks are set before the object is active, so that Awake can act too.
    Actor* AddActor(GameObject* o, const std::string& label, std::function<void(Actor&)> setUp) {
        bool wasActive = o->activeSelf();
        // A component added to an active object awakes inside AddComponent, which would be before
        // setUp has filled in its hooks.
        o->SetActive(false);
        auto* a = o->AddComponent<Actor>(journal, label);
        setUp(*a);
        // Awake and OnEnable run in here if the object was active; otherwise it stays inactive and
        // they wait.
        o->SetActive(wasActive);
        return a;
    }
    size_t Count(const std::string& entry) const { return std::count(journal.begin(), journal.end(), entry); }
};

TEST_F(LifecycleTest, DestroyAskedForInAnyHookTakesEffectAtTheEndOfThatFrame) {
    for (std::string hook : {"Awake", "OnEnable", "Start"}) {
        SCOPED_TRACE(hook);
        // The counts below are for one hook, so entries from the round before must go.
        journal.clear();
        auto* o = world.CreateObject("O");
        Ref<GameObject> ref(o);
        AddActor(o, "O", [&](Actor& a) {
            // The Awake and OnEnable rounds ask for this while AddActor is still running, the
            // Start round only during the frame.
            auto self = [o] { o->world().Destroy(o); };
            if (hook == "Awake") a.onAwake = self;
            if (hook == "OnEnable") a.onEnable = self;
            if (hook == "Start") a.onStart = self;
        });
        EXPECT_TRUE(ref) << "not before the frame ends";
        Frames(1);
        EXPECT_FALSE(ref);
        EXPECT_EQ(Count("O.OnDisable"), 1u);
        EXPECT_EQ(Count("O.OnDestroy"), 1u);
    }
}

TEST_F(LifecycleTest, DeactivatingFromAwakeWithholdsOnEnableAndTheOtherComponentsAwake) {
    auto* o = world.CreateObject("O");
    o->SetActive(false);
    o->AddComponent<Actor>(journal, "A")->onAwake = [o] { o->SetActive(false); };
    AddProbe(o, "B");
    // Activation reaches A first, whose Awake switches the object off again. The walk has to
    // notice that and stop before A's OnEnable and B's Awake.
    o->SetActive(true);
    EXPECT_EQ(journal, (Journal{"A.Awake"}));
    EXPECT_FALSE(o->activeSelf());
    Frames(1);
    EXPECT_EQ(journal, (Journal{"A.Awake"})) << "nothing starts while inactive";
}

TEST_F(LifecycleTest, DeactivatingFromOnEnableSendsOnDisableAndWithholdsStart) {
    auto* o = world.CreateObject("O");
    // The object is switched off while AddActor is switching it on. OnEnable has already been
    // sent, so a matching OnDisable must follow.
    AddActor(o, "A", [&](Actor& a) { a.onEnable = [o] { o->SetActive(false); }; });
    Frames(2);
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable", "A.OnDisable"}));
}

TEST_F(LifecycleTest, ComponentsAddedWhileInactiveAwakeInOrderOnActivationThenStart) {
    auto* o = world.CreateObject("O");
    o->SetActive(false);
    AddProbe(o, "A");
    AddProbe(o, "B");
    Frames(1);
    EXPECT_TRUE(journal.empty());
    o->SetActive(true);
    Frames(1);
    // Each component gets Awake and OnEnable together before the next one's turn, while Start
    // waits for the frame and comes after all of them.
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start"}));
}

TEST_F(LifecycleTest, AComponentDisabledBeforeItsFirstFrameStartsOnceWhenEnabled) {
    auto* p = AddProbe(world.CreateObject("O"), "A");
    // Awake and OnEnable already ran when the probe was added, so only Start is outstanding. It is
    // put off until the component is enabled again, not lost.
    p->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable", "A.OnDisable"}));
    p->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable", "A.Start"}));
}

TEST_F(LifecycleTest, AnObjectMovedUnderAnInactiveParentDuringABuildAwakesOnlyWithThatParent) {
    auto* parent = world.CreateObject("P");
    parent->SetActive(false);
    // The builder creates the object without a parent, and it is active when the probe is added.
    // Hooks must be held back until Instantiate has put it under P, or T.Awake would be journaled
    // at once.
    world.RegisterTemplate("Thing", [&](World& w) {
        auto* o = w.CreateObject("Thing");
        AddProbe(o, "T");
        return o;
    });
    GameObject* thing = world.Instantiate("Thing", &parent->transform());
    ASSERT_NE(thing, nullptr);
    Frames(1);
    EXPECT_TRUE(journal.empty());
    parent->SetActive(true);
    Frames(1);
    EXPECT_EQ(journal, (Journal{"T.Awake", "T.OnEnable", "T.Start"}));
}

TEST_F(LifecycleTest, ASceneAskedForTwiceInAFrameLoadsOnceTheLastOne) {
    std::vector<std::string> loads;
    world.RegisterScene("One", [](World& w) { w.CreateObject("InOne"); });
    world.RegisterScene("Two", [](World& w) { w.CreateObject("InTwo"); });
    world.onSceneLoaded = [&](const std::string& name) { loads.push_back(name); };
    world.LoadScene("One");
    // The later request replaces the earlier one, so scene One is never built or announced.
    world.LoadScene("Two");
    Frames(2);
    EXPECT_EQ(loads, (std::vector<std::string>{"Two"}));
    EXPECT_EQ(world.Find("InOne"), nullptr);
}

TEST_F(LifecycleTest, DestroysAskedForInOnDestroyAreDoneInTheSameFrame) {
    auto* a = world.CreateObject("A");
    auto* b = world.CreateObject("B");
    auto* c = world.CreateObject("C");
    AddProbe(c, "C");
    // Destroying A asks for B, and destroying B asks for C. The end of the frame has to go on
    // until no requests are left, not just work through those it started with.
    AddActor(b, "B", [&](Actor& x) { x.onDestroy = [&] { world.Destroy(c); }; });
    AddActor(a, "A", [&](Actor& x) { x.onDestroy = [&] { world.Destroy(b); }; });
    Ref<GameObject> last(c);
    world.Destroy(a);
    Frames(1);
    EXPECT_FALSE(last);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyImmediateOfAChildLeavesTheParentWhole) {
    auto* parent = world.CreateObject("P");
    AddProbe(parent, "P");
    auto* child = world.CreateObject("C", &parent->transform());
    auto* probe = AddProbe(child, "C");
    Ref<Probe> probeRef(probe);
    Frames(1);
    journal.clear();
    // Runs the hooks and removes the child before returning, with no frame in between.
    world.DestroyImmediate(child);
    EXPECT_EQ(journal, (Journal{"C.OnDisable", "C.OnDestroy"}));
    EXPECT_FALSE(probeRef);
    // The child must also be unlinked from its parent's transform, or the parent would keep a
    // dangling entry.
    EXPECT_EQ(parent->transform().ChildCount(), 0);
    EXPECT_TRUE(parent->activeInHierarchy());
    Frames(1);
    EXPECT_EQ(world.Find("P"), parent);
}

TEST_F(LifecycleTest, RefsToTheComponentsOfADestroyedObjectReadAsNone) {
    auto* o = world.CreateObject("O");
    Ref<Probe> ref(AddProbe(o, "O"));
    // A Ref to the base type made from the first one has to go empty together with it.
    Ref<Component> base(ref);
    world.Destroy(o);
    // Destroy only marks the object; it is still there until the frame ends.
    EXPECT_TRUE(ref);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(base, nullptr);
}

TEST_F(LifecycleTest, DestroyImmediateFromOnDestroyDuringASceneLoadLeavesNoOneBehind) {
    world.RegisterScene("Old", [&](World& w) {
        w.CreateObject("First");
        auto* owner = w.CreateObject("Owner");
        auto* helper = w.CreateObject("Helper");
        // Unloading the scene reaches Owner, whose OnDestroy removes Helper, the object created
        // right after it. A walk that relied on fixed positions would then step over a bystander.
        AddActor(owner, "Owner",
                 [&w, helper](Actor& a) { a.onDestroy = [&w, helper] { w.DestroyImmediate(helper); }; });
        w.CreateObject("Bystander1");
        w.CreateObject("Bystander2");
    });
    // The new scene is empty, so any object counted at the end was left behind by the old one.
    world.RegisterScene("New", [](World&) {});
    world.LoadSceneNow("Old");
    world.LoadScene("New");
    Frames(1);
    EXPECT_EQ(world.FindAll("Bystander1").size(), 0u);
    EXPECT_EQ(world.FindAll("Bystander2").size(), 0u);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, AComponentAddedInOnDestroyGoesWithItsObject) {
    auto* o = world.CreateObject("O");
    Ref<Probe> late;
    // The component list grows while OnDestroy is being sent through it. Next must still get its
    // call, and the late component must be freed with the object.
    AddActor(o, "O", [&](Actor& a) { a.onDestroy = [&] { late = o->AddComponent<Probe>(journal, "Late"); }; });
    AddProbe(o, "Next");
    world.Destroy(o);
    Frames(1);
    EXPECT_FALSE(late);
    EXPECT_EQ(Count("Next.OnDestroy"), 1u);
    EXPECT_EQ(Count("Late.Awake"), 0u) << "a dying object never wakes what it is given";
}

TEST_F(LifecycleTest, DestroysAskedForByASceneLoadAreDoneWithTheLoad) {
    auto* keeper = world.CreateObject("Keeper");
    // The keeper would survive the change of scene, so only the explicit Destroy from Leaving's
    // OnDestroy can remove it.
    world.DontDestroyOnLoad(keeper);
    AddProbe(keeper, "Keeper");
    world.RegisterScene("Old", [&](World& w) {
        AddActor(w.CreateObject("Leaving"), "Leaving", [&](Actor& a) { a.onDestroy = [&] { world.Destroy(keeper); }; });
    });
    world.RegisterScene("New", [&](World& w) {
        auto* taken = w.CreateObject("Taken");
        // Asks for its own destruction while the new scene is still being built, later than the
        // keeper's request. Both must be carried out before the frame is over.
        AddActor(taken, "Taken", [taken](Actor& a) { a.onAwake = [taken] { taken->world().Destroy(taken); }; });
    });
    world.LoadSceneNow("Old");
    world.LoadScene("New");
    Frames(1);
    EXPECT_EQ(world.FindAll("Taken").size(), 0u) << "gone with the frame that loaded it";
    EXPECT_EQ(world.FindAll("Keeper").size(), 0u);
    Frames(1);
    EXPECT_EQ(Count("Taken.Start"), 0u);
    // Carried over and then destroyed, the keeper must get the hook exactly once.
    EXPECT_EQ(Count("Keeper.OnDestroy"), 1u);
}

TEST_F(LifecycleTest, ASceneAskedForByTheNewScenesAwakeLoadsAtTheEndOfTheNextFrame) {
    std::vector<std::string> loads;
    world.onSceneLoaded = [&](const std::string& name) { loads.push_back(name); };
    world.RegisterScene("Boot", [&](World& w) {
        // Booter awakes while Boot is still loading. The request must neither start a load inside
        // that one nor be cleared when it finishes, but wait for the next frame's end.
        AddActor(w.CreateObject("Booter"), "Booter", [&w](Actor& a) { a.onAwake = [&w] { w.LoadScene("Title"); }; });
    });
    world.RegisterScene("Title", [](World& w) { w.CreateObject("InTitle"); });
    world.LoadScene("Boot");
    Frames(1);
    EXPECT_EQ(loads, (std::vector<std::string>{"Boot"}));
    Frames(1);
    EXPECT_EQ(loads, (std::vector<std::string>{"Boot", "Title"}));
    // Booter belonged to Boot, so loading Title removes it.
    EXPECT_EQ(world.Find("Booter"), nullptr);
}
