// The drawables' lists: who is listed when, creation order, and the static revision that the
// cached tile layer watches.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/UI.h"
#include "support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

// The tests show, hide, disable, change and destroy drawables and look at what the registry lists
// and whether its static revision moves. The registry is made before a test creates its sprites,
// so it normally sees them arrive; one test takes it away for a while to check that a new one
// collects what already exists. Revisions are compared only as equal or greater, never as exact
// numbers.
class RenderRegistryTest : public EngineFixture {
protected:
    SpriteRenderer* Sprite(const std::string& name, bool isStatic) {
        auto* o = world.CreateObject(name);
        auto* s = o->AddComponent<SpriteRenderer>();
        s->isStatic = isStatic;
        if (isStatic) {  // as the map builds tiles: static before first shown
            // AddComponent ran on an active object before the flag was set, so hiding and showing
            // makes the sprite join the lists again, this time as a static one.
            o->SetActive(false);
            o->SetActive(true);
        }
        return s;
    }
    bool Listed(SpriteRenderer* s) const {
        auto& all = registry->Sprites();
        return std::find(all.begin(), all.end(), s) != all.end();
    }
    std::unique_ptr<RenderRegistry> registry = std::make_unique<RenderRegistry>(world);
};

TEST_F(RenderRegistryTest, ListsWhatIsActiveAndEnabledAndSeedsFromTheWorld) {
    auto* early = Sprite("Early", false);
    // The next three objects appear while no registry exists, so the new one can know them only by
    // searching the world when it is constructed.
    registry.reset();
    auto* missed = Sprite("WhileNoRegistry", false);
    world.CreateObject("Label")->AddComponent<TextMesh>();
    world.CreateObject("Canvas")->AddComponent<Canvas>();
    registry = std::make_unique<RenderRegistry>(world);
    EXPECT_EQ(world.Service<RenderRegistry>(), registry.get());
    EXPECT_TRUE(Listed(early));
    EXPECT_TRUE(Listed(missed));
    EXPECT_EQ(registry->TextMeshes().size(), 1u);
    EXPECT_EQ(registry->Canvases().size(), 1u);
    // The sequence follows creation, not the moment a registry first listed the sprite.
    EXPECT_LT(early->Sequence(), missed->Sequence());

    missed->gameObject().SetActive(false);
    EXPECT_FALSE(Listed(missed));
    EXPECT_TRUE(Listed(early));
    missed->gameObject().SetActive(true);
    missed->SetEnabled(false);
    EXPECT_FALSE(Listed(missed));
    // The other sprite is still disabled, so destroying this one must leave the list empty.
    world.DestroyImmediate(&early->gameObject());
    EXPECT_TRUE(registry->Sprites().empty());
}

TEST_F(RenderRegistryTest, TheStaticRevisionMovesOnlyForStaticChanges) {
    auto* tile = Sprite("Brick", true);
    auto* tank = Sprite("Tank", false);
    uint64_t r = registry->StaticRevision();
    tank->SetSprite("tank_1");
    tank->gameObject().SetActive(false);
    tank->gameObject().SetActive(true);
    tank->transform().SetPosition({1, 2, 0});
    EXPECT_EQ(registry->StaticRevision(), r);

    uint64_t v = tile->Version();
    tile->SetSprite("tile_9");
    EXPECT_GT(tile->Version(), v);
    EXPECT_GT(registry->StaticRevision(), r);
    r = registry->StaticRevision();
    // Setting the value already held must not move the revision, otherwise whoever watches it
    // would see a change where nothing looks different.
    tile->SetSprite("tile_9");  // no change
    tile->SetColor(tile->color);
    EXPECT_EQ(registry->StaticRevision(), r);
    tile->gameObject().SetActive(false);
    EXPECT_GT(registry->StaticRevision(), r);
    r = registry->StaticRevision();
    tile->gameObject().SetActive(true);
    EXPECT_GT(registry->StaticRevision(), r);
}

TEST_F(RenderRegistryTest, ManyRemovalsKeepTheListConsistent) {
    std::vector<SpriteRenderer*> all;
    for (int i = 0; i < 50; ++i) all.push_back(Sprite(std::string("S").append(std::to_string(i)), i % 2 == 0));
    // Indices 0, 3, ... 48 are hidden, which is 17 of 50 and leaves 33. Static and moving sprites
    // alternate, so both kinds are removed.
    for (int i = 0; i < 50; i += 3) all[i]->gameObject().SetActive(false);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Listed(all[i]), i % 3 != 0) << i;
    EXPECT_EQ(registry->Sprites().size(), 33u);
}
