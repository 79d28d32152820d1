// Lookups on objects destroyed this frame, and the debug checks of the world's and the physics
// world's documented preconditions.
#include <gtest/gtest.h>

#include <functional>

#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/PhysicsWorld.h"
#include "support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

// Has no behaviour; it only gives the lookups by type something to find.
struct Marker : Component {};

// Runs an action from its own Update, or from its trigger enter.
struct Hook : Component {
    // Either action may stay unset, because calling an empty std::function throws and both
    // callbacks test for that first.
    std::function<void()> onUpdate, onEnter;
    void Update() override {
        if (onUpdate) onUpdate();
    }
    void OnTriggerEnter2D(Collider2D&) override {
        if (onEnter) onEnter();
    }
};

}  // namespace

// Adds nothing to the fixture; it gives these tests a suite name, which the death tests below
// reuse through an alias.
class WorldChecksTest : public EngineFixture {};

TEST_F(WorldChecksTest, EveryLookupStillSeesAnObjectWhoseDestroyWasAskedForThisFrame) {
    // Destroy takes effect at the end of the frame; until then the object is there for every
    // lookup alike (the game's singletons and counters look them up either way).
    auto* parent = world.CreateObject("Parent");
    parent->AddComponent<Marker>();
    auto* child = world.CreateObject("Child", &parent->transform());
    child->AddComponent<Marker>();
    // Only the parent is handed to Destroy. The child goes with it because it sits below the
    // parent's transform, so both markers still count until the frame ends.
    world.Destroy(parent);
    EXPECT_EQ(world.Find("Parent"), parent);
    EXPECT_EQ(world.Find("Child"), child);
    EXPECT_EQ(world.FindAll("Parent").size(), 1u);
    EXPECT_EQ(world.FindObjectOfType<Marker>(), parent->GetComponent<Marker>());
    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 2u);
    Frames(1);
    EXPECT_EQ(world.Find("Parent"), nullptr);
    EXPECT_EQ(world.Find("Child"), nullptr);
    EXPECT_TRUE(world.FindAll("Parent").empty());
    EXPECT_EQ(world.FindObjectOfType<Marker>(), nullptr);
    EXPECT_TRUE(world.FindObjectsOfType<Marker>().empty());
}

// Unlike Destroy, DestroyImmediate hides the object before its teardown hooks run. Looker calls
// its action without a check, so the action must be set before the object is destroyed.
TEST_F(WorldChecksTest, AnObjectDestroyedAtOnceIsGoneForEveryLookupAlreadyInItsOwnTeardown) {
    auto* doomed = world.CreateObject("Doomed");
    doomed->AddComponent<Marker>();
    struct Looker : Component {
        std::function<void()> look;
        void OnDestroy() override { look(); }
    };
    auto* watcher = world.CreateObject("Watcher");
    bool looked = false;
    // An OnDestroy of a child looks for its dying parent: neither lookup finds it.
    auto* inner = world.CreateObject("Inner", &doomed->transform())->AddComponent<Looker>();
    inner->look = [&] {
        looked = true;
        EXPECT_EQ(world.Find("Doomed"), nullptr);
        EXPECT_EQ(world.FindObjectOfType<Marker>(true), nullptr);
    };
    world.DestroyImmediate(doomed);
    // The expectations inside the action count for nothing if OnDestroy is never called, so the
    // flag proves that they ran.
    EXPECT_TRUE(looked);
    EXPECT_EQ(world.Find("Watcher"), watcher);
}

#ifndef NDEBUG
using WorldChecksDeathTest = WorldChecksTest;

// EXPECT_DEATH runs its statement in a child process and matches the text against what that
// process writes to stderr. The world in the test process never runs the frame, so the fixture can
// still be torn down normally.
TEST_F(WorldChecksDeathTest, DestroyImmediateOnAnObjectWhoseOwnUpdateRunsIsCaught) {
    auto* o = world.CreateObject("Self");
    auto* hook = o->AddComponent<Hook>();
    hook->onUpdate = [&] { world.DestroyImmediate(o); };
    EXPECT_DEATH(Frames(1), "own hook or update");
}

// The running Update belongs to the child, but destroying the parent would take the child along in
// the middle of its own call. The check therefore has to cover ancestors too.
TEST_F(WorldChecksDeathTest, DestroyImmediateOnTheParentOfARunningHookIsCaught) {
    auto* parent = world.CreateObject("Parent");
    auto* hook = world.CreateObject("Child", &parent->transform())->AddComponent<Hook>();
    hook->onUpdate = [&] { world.DestroyImmediate(parent); };
    EXPECT_DEATH(Frames(1), "own hook or update");
}

// Both objects are created at the same place, so their 1 by 1 boxes overlap and the first step
// calls the handler. Step is called directly, which leaves the contact callback as the only hook
// running.
TEST_F(WorldChecksDeathTest, DestroyImmediateOnItsOwnObjectFromAContactHandlerIsCaught) {
    auto* wall = world.CreateObject("Wall");
    wall->AddComponent<BoxCollider2D>()->size = {1, 1};
    auto* tank = world.CreateObject("Tank");
    tank->AddComponent<BoxCollider2D>()->size = {1, 1};
    tank->AddComponent<Rigidbody2D>();
    tank->AddComponent<Hook>()->onEnter = [&] { world.DestroyImmediate(tank); };
    EXPECT_DEATH(world.Physics().Step(), "own hook or update");
}

// The same overlap as above, but here the handler starts a second step while the outer one is
// still reporting its contacts.
TEST_F(WorldChecksDeathTest, AStepFromAContactHandlerIsCaught) {
    auto* wall = world.CreateObject("Wall");
    wall->AddComponent<BoxCollider2D>()->size = {1, 1};
    auto* tank = world.CreateObject("Tank");
    tank->AddComponent<BoxCollider2D>()->size = {1, 1};
    tank->AddComponent<Rigidbody2D>();
    tank->AddComponent<Hook>()->onEnter = [&] { world.Physics().Step(); };
    EXPECT_DEATH(world.Physics().Step(), "contacts are locked");
}
#endif

// The counterpart of the death tests: the destroyed object is neither the one whose Update runs
// nor a parent of it.
TEST_F(WorldChecksTest, DestroyImmediateOnAnotherObjectFromAnUpdateIsAllowed) {
    auto* other = world.CreateObject("Other");
    Ref<GameObject> ref(other);
    auto* hook = world.CreateObject("Self")->AddComponent<Hook>();
    hook->onUpdate = [&] {
        // The raw pointer dangles after the first destruction, so the Ref is tested first; a
        // further Update would then do nothing.
        if (ref) world.DestroyImmediate(other);
    };
    Frames(1);
    EXPECT_FALSE(ref);
}
