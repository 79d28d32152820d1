// The physics world files statics and movers in buckets and meets only what shares a bucket;
// these tests hold its answers against the plain answer (every pair tested), in crowds, on
// bucket lines and outside the grid, and check the order contacts are reported in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/PhysicsWorld.h"
#include "platform/Random.h"
#include "support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

using Contact = std::pair<uint64_t, uint64_t>;  // collider serials, lower first

// Keeps the contacts its collider is in, as the handlers report them, and the order of calls.
struct Tracker : Component {
    std::set<Contact>* contacts = nullptr;
    std::vector<Contact>* order = nullptr;
    void OnTriggerEnter2D(Collider2D& other) override { Note(other, true); }
    void OnTriggerExit2D(Collider2D& other) override { Note(other, false); }
    void Note(Collider2D& other, bool enter) {
        if (!contacts) return;  // the test is over: the world's teardown reports its exits
        auto* mine = gameObject().GetComponent<Collider2D>();
        Contact c{std::min(mine->Serial(), other.Serial()), std::max(mine->Serial(), other.Serial())};
        if (enter)
            contacts->insert(c);
        else
            contacts->erase(c);
        order->push_back(c);
    }
};

bool Overlap(const Rect& a, const Rect& b) {
    return std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin) > 1e-4f &&
           std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin) > 1e-4f;
}

struct Layout {
    const char* name;
    int movers;
    int statics;
    float spread;  // half width of the square they are scattered over (the grid spans 3.6)
};

}  // namespace

class PhysicsGridTest : public EngineFixture, public ::testing::WithParamInterface<Layout> {
protected:
    std::set<Contact> reported;
    std::vector<Contact> order;
    std::vector<BoxCollider2D*> colliders;

    ~PhysicsGridTest() override {
        for (auto* t : world.FindObjectsOfType<Tracker>(true)) t->contacts = nullptr;
    }

    BoxCollider2D* Add(Vec2 at, Vec2 size, Vec2 velocity, bool body) {
        auto* o = world.CreateObject(body ? "Mover" : "Static");
        o->transform().SetPosition(at);
        auto* c = o->AddComponent<BoxCollider2D>();
        c->size = size;
        if (body) o->AddComponent<Rigidbody2D>()->velocity = velocity;
        auto* t = o->AddComponent<Tracker>();
        t->contacts = &reported;
        t->order = &order;
        colliders.push_back(c);
        return c;
    }
    // Every overlapping pair with a body on at least one side and not both of one body.
    std::set<Contact> Expected() const {
        std::set<Contact> out;
        for (size_t i = 0; i < colliders.size(); ++i)
            for (size_t j = i + 1; j < colliders.size(); ++j) {
                auto *a = colliders[i], *b = colliders[j];
                if (!a->AttachedBody() && !b->AttachedBody()) continue;
                if (a->AttachedBody() == b->AttachedBody()) continue;
                if (!Overlap(a->WorldBounds(), b->WorldBounds())) continue;
                out.insert({std::min(a->Serial(), b->Serial()), std::max(a->Serial(), b->Serial())});
            }
        return out;
    }
};

TEST_P(PhysicsGridTest, ContactsAreExactlyTheOverlappingPairsStepAfterStep) {
    const Layout& layout = GetParam();
    Random rng(7);
    for (int i = 0; i < layout.statics; ++i)
        Add({rng.Range(-layout.spread, layout.spread), rng.Range(-layout.spread, layout.spread)},
            {rng.Range(0.06f, 0.5f), rng.Range(0.06f, 0.5f)}, {}, false);
    for (int i = 0; i < layout.movers; ++i)
        Add({rng.Range(-layout.spread, layout.spread), rng.Range(-layout.spread, layout.spread)},
            {rng.Range(0.04f, 0.3f), rng.Range(0.04f, 0.3f)}, {rng.Range(-2.0f, 2.0f), rng.Range(-2.0f, 2.0f)}, true);
    std::set<Contact> before;
    for (int step = 0; step < 120; ++step) {
        order.clear();
        world.Physics().Step();
        std::set<Contact> now = Expected();
        ASSERT_EQ(reported, now) << "after step " << step;
        ASSERT_EQ(world.Physics().ContactCount(), reported.size());
        // Only what changed is reported, once to each side: a contact that lasts hears nothing
        // (an exit and a fresh enter would leave the same set behind).
        std::vector<Contact> changed;
        std::set_symmetric_difference(before.begin(), before.end(), now.begin(), now.end(),
                                      std::back_inserter(changed));
        ASSERT_EQ(order.size(), 2 * changed.size()) << "after step " << step;
        before = now;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PhysicsGridTest,
                         ::testing::Values(Layout{"MoversOnly", 60, 0, 1.0f}, Layout{"Mixed", 40, 80, 2.0f},
                                           Layout{"BeyondTheGrid", 30, 30, 6.0f}, Layout{"DenseCrowd", 120, 20, 0.6f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsGridTest, StaticsShotAwayMovedAndBroughtBackAreFoundWhereTheyAre) {
    // Between steps, statics are switched off and on, nudged inside their buckets or moved
    // across the map, as bricks shot away, doors and gifts are; each step's contacts, sweeps and
    // overlap tests must see them where they are now and never see a static that is off.
    Random rng(11);
    std::vector<BoxCollider2D*> statics;
    for (int i = 0; i < 60; ++i)
        statics.push_back(Add({rng.Range(-1.5f, 1.5f), rng.Range(-1.5f, 1.5f)},
                              {rng.Range(0.06f, 0.4f), rng.Range(0.06f, 0.4f)}, {}, false));
    for (int i = 0; i < 25; ++i)
        Add({rng.Range(-1.5f, 1.5f), rng.Range(-1.5f, 1.5f)}, {rng.Range(0.04f, 0.3f), rng.Range(0.04f, 0.3f)},
            {rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f)}, true);
    auto live = [](const BoxCollider2D* c) { return c->enabled() && c->gameObject().activeInHierarchy(); };
    for (int step = 0; step < 150; ++step) {
        for (int k = 0; k < 4; ++k) {
            BoxCollider2D* s = statics[rng.Range(0, static_cast<int>(statics.size()))];
            Transform& t = s->gameObject().transform();
            switch (rng.Range(0, 4)) {
                case 0: s->SetEnabled(!s->enabled()); break;
                case 1: s->gameObject().SetActive(!s->gameObject().activeSelf()); break;
                case 2:
                    t.SetPosition(t.Position() + Vec3{rng.Range(-0.004f, 0.004f), rng.Range(-0.004f, 0.004f), 0});
                    break;
                default: t.SetPosition({rng.Range(-1.5f, 1.5f), rng.Range(-1.5f, 1.5f), 0}); break;
            }
        }
        world.Physics().Step();
        std::set<Contact> expected;
        for (const Contact& c : Expected()) {
            auto serialOn = [&](uint64_t serial) {
                for (auto* o : colliders)
                    if (o->Serial() == serial) return live(o);
                return false;
            };
            if (serialOn(c.first) && serialOn(c.second)) expected.insert(c);
        }
        ASSERT_EQ(reported, expected) << "after step " << step;
        // An overlap test and a sweep from a random spot, against every collider tested in turn.
        Vec2 at{rng.Range(-1.6f, 1.6f), rng.Range(-1.6f, 1.6f)};
        Rect probe = Rect::FromCenter(at, {0.3f, 0.3f});
        std::vector<Collider2D*> overlapping;
        for (auto* c : colliders)
            if (live(c) && Overlap(probe, c->WorldBounds())) overlapping.push_back(c);
        std::sort(overlapping.begin(), overlapping.end(), [](auto* a, auto* b) { return a->Serial() < b->Serial(); });
        ASSERT_EQ(world.Physics().OverlapBox(at, {0.3f, 0.3f}), overlapping) << "after step " << step;
        std::set<Collider2D*> swept;
        for (auto& hit : world.Physics().BoxCastAll(at, {0.1f, 0.1f}, {1, 0}, 0.8f)) swept.insert(hit.collider);
        Rect path{at.x - 0.05f, at.y - 0.05f, at.x + 0.85f, at.y + 0.05f};
        for (auto* c : colliders) {
            if (live(c) && Overlap(path, c->WorldBounds())) {
                EXPECT_TRUE(swept.count(c)) << "after step " << step;
            }
        }
        for (auto* c : swept) EXPECT_TRUE(live(static_cast<BoxCollider2D*>(c))) << "a sweep met a collider that is off";
    }
}

TEST_F(PhysicsGridTest, ANewGridFilesEverythingAgainWithoutTouchingTheContacts) {
    Add({0, 0}, {0.3f, 0.3f}, {}, false);
    Add({1, 1}, {0.12f, 0.12f}, {}, false);
    auto* mover = Add({0.1f, 0}, {0.2f, 0.2f}, {}, true);
    world.Physics().Step();
    ASSERT_EQ(reported.size(), 1u);
    order.clear();
    world.Physics().SetGrid({{-2, -2}, 0.5f, 8, 8});
    world.Physics().Step();
    EXPECT_TRUE(order.empty()) << "the contact lasts";
    EXPECT_EQ(reported, Expected());
    EXPECT_EQ(world.Physics().OverlapBox({1, 1}, {0.05f, 0.05f}).size(), 1u);
    mover->transform().SetPosition({1, 1.05f, 0});
    world.Physics().Step();
    EXPECT_EQ(reported, Expected());
    EXPECT_EQ(order.size(), 4u) << "one exit and one enter, to both sides";
}

TEST_F(PhysicsGridTest, BricksOnBucketLinesAreMetOnceAndTouchingIsNotOverlapping) {
    // One-cell bricks exactly on the grid's cells, as the maps lay them.
    const float cell = 0.12f;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) Add({-3.54f + c * cell, -3.54f + r * cell}, {cell, cell}, {}, false);
    // A mover of two cells sitting exactly on the lines touches its neighbours' edges only.
    auto* tank = Add({-3.54f + 1.5f * cell, -3.54f + 1.5f * cell}, {2 * cell, 2 * cell}, {}, true);
    world.Physics().Step();
    EXPECT_EQ(reported, Expected());
    EXPECT_EQ(reported.size(), 4u) << "the four bricks under it, each once";
    std::set<Contact> distinct(order.begin(), order.end());
    EXPECT_EQ(order.size(), 2 * distinct.size()) << "each enter to both sides, once";
    // A hair more than the tolerance into the next column: two more bricks.
    tank->transform().SetPosition(tank->transform().Position() + Vec3{2e-4f, 0, 0});
    world.Physics().Step();
    EXPECT_EQ(reported, Expected());
    EXPECT_EQ(reported.size(), 6u);
}

TEST_F(PhysicsGridTest, ReportsGoOutInPairOrderWhateverOrderTheyAreFoundIn) {
    // Statics created after the mover have higher serials than it: pairs (mover, static) come
    // after pairs (earlier static, mover) in the pair order.
    Add({0.5f, 0}, {0.2f, 0.2f}, {}, false);
    auto* mover = Add({0, 0}, {0.1f, 0.1f}, {}, true);
    Add({0, 0.5f}, {0.2f, 0.2f}, {}, false);
    Add({-0.5f, 0}, {0.2f, 0.2f}, {}, false);
    world.Physics().Step();
    order.clear();
    // One move puts the mover into all three at once.
    mover->size = {1.2f, 1.2f};
    mover->transform().SetPosition({0, 0.01f, 0});
    world.Physics().Step();
    ASSERT_EQ(order.size(), 6u);
    for (size_t i = 2; i < order.size(); i += 2) EXPECT_LT(order[i - 2], order[i]) << "enters in pair order";
}

TEST_F(PhysicsGridTest, SweepsAndOverlapTestsSeeMoversWhereTheyAreNow) {
    auto* mover = Add({2, 2}, {0.2f, 0.2f}, {}, true);
    world.Physics().Step();
    mover->transform().SetPosition({0, 0.5f, 0});  // moved between steps, as a tank's Update does
    auto hits = world.Physics().BoxCastAll({0, 0}, {0.1f, 0.1f}, {0, 1}, 1.0f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, mover);
    EXPECT_NEAR(hits[0].distance, 0.35f, 1e-4f);
    EXPECT_EQ(world.Physics().OverlapBox({0, 0.5f}, {0.05f, 0.05f}), (std::vector<Collider2D*>{mover}));
    EXPECT_TRUE(world.Physics().OverlapBox({2, 2}, {0.05f, 0.05f}).empty()) << "not where it was";
}
