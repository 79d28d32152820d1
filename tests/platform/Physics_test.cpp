// Trigger contacts and box sweeps.
#include <gtest/gtest.h>

#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/PhysicsWorld.h"
#include "support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;
using testing_support::Probe;
using Journal = std::vector<std::string>;

// Probe components write every box's events into the fixture's journal under the box's own name,
// so a contact reads as "Tank.Enter:Brick" and its other side as "Brick.Enter:Tank". The tests
// compare such lines, which fixes the order of the calls as well as their number.
class PhysicsTest : public EngineFixture {
protected:
    // A box made without a body counts as static, and two such boxes are not reported to each
    // other. The position is the centre of the box, so its edges lie half a size away on each
    // side.
    GameObject* Box(const std::string& name, Vec2 at, Vec2 size, bool body) {
        auto* o = world.CreateObject(name);
        o->transform().SetPosition(at);
        auto* c = o->AddComponent<BoxCollider2D>();
        c->size = size;
        if (body) o->AddComponent<Rigidbody2D>();
        o->AddComponent<Probe>(journal, name);
        return o;
    }
    // Keeps the journal's order and drops every other kind of line, so tests need not know what
    // else was recorded.
    Journal Contacts() {
        Journal out;
        for (auto& j : journal)
            if (j.find("Enter:") != std::string::npos || j.find("Exit:") != std::string::npos) out.push_back(j);
        return out;
    }
};

TEST_F(PhysicsTest, ABodyEnteringAndLeavingAStaticBoxReportsToBothSides) {
    auto* tank = Box("Tank", {0, 0}, {0.24f, 0.24f}, true);
    Box("Brick", {0.3f, 0}, {0.12f, 0.12f}, false);
    tank->GetComponent<Rigidbody2D>()->velocity = {1, 0};
    Frames(6);  // 0.1 s: the tank's edge reaches 0.22, the brick starts at 0.24
    EXPECT_TRUE(Contacts().empty());
    // Twelve frames put the tank's front edge at 0.32, past the brick's near edge at 0.24.
    Frames(6);
    EXPECT_EQ(Contacts(), (Journal{"Tank.Enter:Brick", "Brick.Enter:Tank"}));
    // After 72 frames the tank's back edge is at 1.08, beyond the brick's far edge at 0.36; the
    // whole crossing gives one enter and one exit to each side.
    Frames(60);
    EXPECT_EQ(Contacts(), (Journal{"Tank.Enter:Brick", "Brick.Enter:Tank", "Tank.Exit:Brick", "Brick.Exit:Tank"}));
}

TEST_F(PhysicsTest, StaticPairsNeverReportAndTouchingEdgesDoNotOverlap) {
    // A covers -0.5 to 0.5 and B covers 0 to 1, so they share half their width, yet neither has a
    // body to make the pair count.
    Box("A", {0, 0}, {1, 1}, false);
    Box("B", {0.5f, 0}, {1, 1}, false);
    Box("Tank", {1.62f, 0}, {0.24f, 0.24f}, true);  // its left edge touches B's right edge
    Frames(3);
    EXPECT_TRUE(Contacts().empty());
}

TEST_F(PhysicsTest, DisablingOrDeactivatingAColliderReportsItsExits) {
    Box("Tank", {0, 0}, {0.24f, 0.24f}, true);
    auto* gift = Box("Gift", {0.1f, 0}, {0.24f, 0.24f}, false);
    auto* bullet = Box("Bullet", {-0.1f, 0}, {0.06f, 0.06f}, true);
    Frames(2);
    // Drops the enters of the first two frames, so what follows is compared with exits alone.
    journal.clear();
    gift->GetComponent<BoxCollider2D>()->SetEnabled(false);
    // No frame runs between the switch and this check: the exits are delivered inside SetEnabled.
    EXPECT_EQ(Contacts(), (Journal{"Tank.Exit:Gift", "Gift.Exit:Tank"})) << "in the pair's fixed order";
    journal.clear();
    bullet->SetActive(false);
    // The deactivated side still hears its own exit.
    EXPECT_EQ(Contacts(), (Journal{"Tank.Exit:Bullet", "Bullet.Exit:Tank"}));
}

TEST_F(PhysicsTest, CollidersOfOneBodyIgnoreEachOtherAndChildrenMoveWithTheBody) {
    auto* tank = Box("Tank", {0, 0}, {0.24f, 0.24f}, true);
    // The sensor has no body of its own; it belongs to the tank's through its parent and is
    // carried along with it.
    auto* sensor = world.CreateObject("Sensor", &tank->transform());
    sensor->transform().SetLocalPosition({0, 0.2f, 0});
    sensor->AddComponent<BoxCollider2D>()->size = {0.24f, 0.2f};
    sensor->AddComponent<Probe>(journal, "Sensor");
    Box("Wall", {0, 0.6f}, {0.5f, 0.12f}, false);
    tank->GetComponent<Rigidbody2D>()->velocity = {0, 1};
    Frames(18);  // 0.3 s: the sensor's top is at 0.6, the tank's at 0.42, the wall starts at 0.54
    ASSERT_FALSE(Contacts().empty());
    EXPECT_EQ(Contacts().front(), "Sensor.Enter:Wall") << "the sensor reaches the wall first";
    // The sensor covers 0.1 to 0.3 and the tank reaches up to 0.12, so the two overlap all the way
    // and still must not meet.
    for (auto& c : Contacts()) EXPECT_EQ(c.find("Tank.Enter:Sensor"), std::string::npos);
}

TEST_F(PhysicsTest, AStaticBoxThatMovesIsFoundWhereItIsNow) {
    auto* brick = Box("Brick", {2, 2}, {0.12f, 0.12f}, false);
    Box("Tank", {0, 0}, {0.24f, 0.24f}, true);
    Frames(1);
    brick->transform().SetPosition({0.1f, 0});
    Frames(1);
    // The brick was created first, so its side is told first, although it is the static one.
    EXPECT_EQ(Contacts(), (Journal{"Brick.Enter:Tank", "Tank.Enter:Brick"}));
}

TEST_F(PhysicsTest, SweepReturnsEveryColliderTouchedNearestFirstOverlapsIncluded) {
    Box("Overlapping", {0, 0}, {0.12f, 0.12f}, false);
    Box("Near", {0, 0.2f}, {0.12f, 0.12f}, false);
    Box("Far", {0, 0.5f}, {0.12f, 0.12f}, false);
    Box("Beside", {1, 0.2f}, {0.12f, 0.12f}, false);
    // The probe is 0.001 high and ends at 0.2005, short of Far's lower edge at 0.44; its sides at
    // -0.09 and 0.09 miss Beside.
    auto hits = world.Physics().BoxCastAll({0, 0}, {0.18f, 0.001f}, {0, 1}, 0.2f);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->gameObject().name, "Overlapping");
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_EQ(hits[1].collider->gameObject().name, "Near");
    // The distance is what the probe travels until edges meet: from its top at 0.0005 to Near's
    // bottom at 0.14.
    EXPECT_NEAR(hits[1].distance, 0.14f - 0.0005f, 1e-4f);
}

TEST_F(PhysicsTest, ASweepStoppingShortOfABlockerDoesNotSeeIt) {
    // A probe on a tank's edge at 0.18 sweeping 0.04 reaches 0.2205; a blocker at 0.23 is out.
    Box("Blocker", {0, 0.29f}, {0.12f, 0.12f}, false);
    EXPECT_TRUE(world.Physics().BoxCastAll({0.09f, 0.18f}, {0.18f, 0.001f}, {0, 1}, 0.04f).empty());
    // Its lower edge at 0.21 lies inside the probe's reach of 0.2205, so 0.02 makes the difference
    // between a miss and a hit.
    Box("Closer", {0, 0.27f}, {0.12f, 0.12f}, false);
    EXPECT_EQ(world.Physics().BoxCastAll({0.09f, 0.18f}, {0.18f, 0.001f}, {0, 1}, 0.04f).size(), 1u);
}

TEST_F(PhysicsTest, QuarterTurnsSwapTheBoxSides) {
    auto* o = Box("Long", {0, 0}, {1, 0.1f}, false);
    o->transform().SetRotation(90);
    auto r = o->GetComponent<BoxCollider2D>()->WorldBounds();
    EXPECT_NEAR(r.Width(), 0.1f, 1e-6f);
    EXPECT_NEAR(r.Height(), 1.0f, 1e-6f);
}

namespace {
// Switches its own collider off on the first contact, as a bullet does when it hits.
struct StopOnHit : Component {
    std::vector<std::string> hits;
    void OnTriggerEnter2D(Collider2D& other) override {
        hits.push_back("enter:" + other.gameObject().name);
        // The exit is reported from within this call, so it lands in the list right after the
        // enter being handled.
        gameObject().GetComponent<BoxCollider2D>()->SetEnabled(false);
    }
    void OnTriggerExit2D(Collider2D& other) override { hits.push_back("exit:" + other.gameObject().name); }
};
}  // namespace

TEST_F(PhysicsTest, EveryEnterOfAStepIsDeliveredEvenAfterAHandlerSwitchesItsColliderOff) {
    Box("Brick", {0.1f, 0}, {0.12f, 0.12f}, false);
    Box("Castle", {-0.1f, 0}, {0.12f, 0.12f}, false);
    auto* shell = world.CreateObject("Shell");
    shell->AddComponent<BoxCollider2D>()->size = {0.3f, 0.06f};
    shell->AddComponent<Rigidbody2D>();
    auto* stop = shell->AddComponent<StopOnHit>();
    Frames(2);
    // The shell covers -0.15 to 0.15 and overlaps both boxes from the start. Castle's enter still
    // arrives after Brick's handler has switched the collider off, and each enter is matched by an
    // exit.
    EXPECT_EQ(stop->hits, (std::vector<std::string>{"enter:Brick", "exit:Brick", "enter:Castle", "exit:Castle"}));
    Frames(2);
    EXPECT_EQ(stop->hits.size(), 4u) << "nothing more once the collider is off";
}

TEST_F(PhysicsTest, ASideDeactivatedByAHandlerHearsNoMoreEntersOfThatStep) {
    struct Deactivate : Component {
        // Mine was created first and is told first, so A is already inactive when its own turn in
        // the pair comes. Unlike a collider that is merely switched off, a deactivated object gets
        // no further enters.
        void OnTriggerEnter2D(Collider2D& other) override { other.gameObject().SetActive(false); }
    };
    auto* mine = Box("Mine", {0, 0}, {0.3f, 0.3f}, true);
    mine->AddComponent<Deactivate>();
    Box("A", {0.05f, 0}, {0.12f, 0.12f}, true);
    Box("B", {-0.05f, 0}, {0.12f, 0.12f}, true);
    Frames(2);
    for (auto& c : Contacts()) EXPECT_EQ(c.find("A.Enter"), std::string::npos) << c;
}
