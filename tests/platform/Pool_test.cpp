// The object pool: reuse, the pool's own scene-surviving object, and instances left in a scene.
#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

class PoolTest : public EngineFixture {
protected:
    // Spawn asks for a template by name, so it is registered before any test runs. The scene is
    // empty: loading it serves to clear out what the previous one held.
    PoolTest() {
        world.RegisterTemplate("Brick", [](World& w) { return w.CreateObject("Brick"); });
        world.RegisterScene("S", [](World&) {});
    }
    Pool& pool = world.ObjectPool();
};

TEST_F(PoolTest, DespawnedInstancesAreReusedAndWaitUnderThePoolsObject) {
    GameObject* a = pool.Spawn("Brick", Vec3{1, 2, 0});
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform().Position(), (Vec3{1, 2, 0}));
    pool.Despawn(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->transform().Parent(), &pool.Root()->transform());
    EXPECT_TRUE(pool.Root()->survivesSceneLoad());
    GameObject* b = pool.Spawn("Brick", Vec3{3, 0, 0});
    EXPECT_EQ(a, b);
    EXPECT_TRUE(b->activeInHierarchy());
    EXPECT_EQ(b->transform().Parent(), nullptr);
    // Still one, because the second Spawn handed back the waiting instance instead of building
    // another.
    EXPECT_EQ(pool.CreatedCount("Brick"), 1u);
}

TEST_F(PoolTest, PooledInstancesSurviveASceneLoadThoseLeftInTheSceneGoWithIt) {
    world.LoadSceneNow("S");
    GameObject* kept = pool.Spawn("Brick");
    GameObject* left = pool.Spawn("Brick");
    pool.Despawn(kept);
    // After the load the pointer to the lost instance must not be followed; a Ref turns false when
    // its object is gone.
    Ref<GameObject> keptRef(kept), leftRef(left);
    world.LoadSceneNow("S");
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(leftRef);
    EXPECT_EQ(pool.FreeCount("Brick"), 1u);
    EXPECT_EQ(pool.Spawn("Brick"), kept);
    EXPECT_NE(pool.Spawn("Brick"), nullptr) << "a fresh one once the free list is empty";
    // The kept one, the one lost with the scene and the fresh one.
    EXPECT_EQ(pool.CreatedCount("Brick"), 3u);
}

TEST_F(PoolTest, DespawningTwiceKeepsOneEntry) {
    GameObject* a = pool.Spawn("Brick");
    pool.Despawn(a);
    pool.Despawn(a);
    // A second entry would let two later Spawns hand out the same object.
    EXPECT_EQ(pool.FreeCount("Brick"), 1u);
}

TEST_F(PoolTest, AnInstanceDestroyedWhileItWaitsIsForgottenAndABuiltOneTakesItsPlace) {
    GameObject* a = pool.Spawn("Brick");
    pool.Despawn(a);
    Ref<GameObject> ref(a);
    world.Destroy(a);
    // Destroy takes effect with the next frame, so the object still exists here and the pool has
    // to notice that it is doomed.
    EXPECT_NE(pool.Spawn("Brick"), a) << "not handed out while its destroy is pending";
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(pool.FreeCount("Brick"), 0u);
    EXPECT_EQ(pool.CreatedCount("Brick"), 2u);
}
