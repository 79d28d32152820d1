// Grid movement and obstacle probing of the player's tank, and the steering table, through the
// real scene. The tank is put on the corner point (0, 0) of an empty map, where obstacles are
// placed as bare tagged colliders at exact distances from its centre.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <set>
#include <string>

#include "battle/ManagerController.h"
#include "combat/DrawRaycast.h"
#include "combat/Player.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/Animator.h"
#include "platform/ui/UI.h"
#include "support/GameFixture.h"

namespace {

using platform::Vec2;

// Fixture for a tank in a started stage on an empty map. Obstacles come from Wall as colliders
// without any block behind them, and the tests read the tank's place and facing after a fixed
// time.
class MovementTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        SetMap(1, testing_support::FixtureMap().Json());
        LoadStage(1);
        StartPlay();
        tank = Tank();
        tank->transform().SetPosition({0, 0, 0});
        // The stage may start with the shield on. It is cleared so that the tests begin from a
        // plain tank.
        tank->IsProtecting = false;
    }
    void Wall(const char* tag, Vec2 centre, Vec2 size) {
        auto* o = world.CreateObject(std::string("Wall") + tag);
        o->tag = tag;
        o->transform().SetPosition({centre.x, centre.y, 0});
        o->AddComponent<platform::BoxCollider2D>()->size = size;
    }
    Vec2 Pos() { return tank->transform().Position().XY(); }
    // The turn is read from the transform that carries the animator, relative to its parent, not
    // from the tank's own transform.
    float Facing() { return tank->_ani->transform().LocalRotation(); }
    // Degrees run counter-clockwise from Up, which falls under default.
    static float FacingOf(MoveDirection d) {
        switch (d) {
            case MoveDirection::Down: return 180;
            case MoveDirection::Left: return 90;
            case MoveDirection::Right: return -90;
            default: return 0;
        }
    }
    Player* tank = nullptr;
};

TEST_F(MovementTest, TankHasEightProbesTwoPerSide) {
    std::set<std::string> names;
    for (auto& ray : tank->Raycasts) names.insert(ray->gameObject().name);
    // The set below would swallow a repeated name, so the number of probes is checked separately.
    EXPECT_EQ(tank->Raycasts.size(), 8u);
    EXPECT_EQ(names,
              (std::set<std::string>{"RaycastUpRight", "RaycastRightUp", "RaycastUpLeft", "RaycastLeftUp",
                                     "RaycastDownRight", "RaycastRightDown", "RaycastDownLeft", "RaycastLeftDown"}));
    // Unlike the set of names, this depends on the order of the list.
    EXPECT_NEAR(tank->Raycasts[7]->transform().LocalPosition().y, -0.06f, 1e-5);
}

struct ProbeCase {
    const char* label;
    const char* tag;
    Vec2 centre, size;
    MoveDirection direction;
    bool moves;
};
// GoogleTest finds this by argument type and prints the label in place of the raw bytes of the
// struct.
void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.label; }

// MovementTest is already a test fixture, so only the parameter interface is added.
class ProbeTest : public MovementTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(ProbeTest, MoveIsRefusedExactlyWhenAProbeOfTheLeadingSideSeesABlocker) {
    const auto& p = GetParam();
    Wall(p.tag, p.centre, p.size);
    // Gives the new collider a frame in the world before the probes look for it.
    Frames(1);
    EXPECT_EQ(tank->Move(p.direction), p.moves);
    EXPECT_EQ(tank->CurrentDirection, p.direction);
    // Blocked or not, the tank turns to face the way it was asked.
    EXPECT_FLOAT_EQ(Facing(), FacingOf(p.direction));
    Seconds(0.2);
    // A granted move covers one tile of 0.12, a refused one nothing. The wait above is twice the
    // length of a slide, so the tank is at rest.
    auto step = DirectionVector(p.direction).XY() * (p.moves ? 0.12f : 0.0f);
    EXPECT_NEAR(Pos().x, step.x, 1e-4);
    EXPECT_NEAR(Pos().y, step.y, 1e-4);
}

// The two Beyond rows bracket the reach of the probes from the tank's edge at 0.18. A brick of
// 0.12 centred at 0.29 begins at 0.23 and is not seen; centred at 0.27 it begins at 0.21 and stops
// the tank. The two Edge rows use mirrored patches at y -0.18 to -0.16: the right side sees its
// patch, the left side does not.
INSTANTIATE_TEST_SUITE_P(
    Probes, ProbeTest,
    ::testing::Values(
        ProbeCase{"BrickAtTheEdge", "Brick", {0, 0.18f}, {0.12f, 0.12f}, MoveDirection::Up, false},
        ProbeCase{"BrickBeforeOneHalfOnly", "Brick", {0.12f, 0.20f}, {0.06f, 0.06f}, MoveDirection::Up, false},
        ProbeCase{"BlockerBeginning005Beyond", "Brick", {0, 0.29f}, {0.12f, 0.12f}, MoveDirection::Up, true},
        ProbeCase{"BlockerBeginning003Beyond", "Brick", {0, 0.27f}, {0.12f, 0.12f}, MoveDirection::Up, false},
        ProbeCase{"LeftEdgeBlindSpot", "Brick", {-0.20f, -0.17f}, {0.08f, 0.02f}, MoveDirection::Left, true},
        ProbeCase{"RightEdgeMirrorSeen", "Brick", {0.20f, -0.17f}, {0.08f, 0.02f}, MoveDirection::Right, false},
        ProbeCase{"Water", "Water", {0, -0.24f}, {0.24f, 0.24f}, MoveDirection::Down, false},
        ProbeCase{"Border", "Border", {0.30f, 0}, {0.24f, 1}, MoveDirection::Right, false},
        ProbeCase{"Enemy", "Enemy", {-0.30f, 0}, {0.30f, 0.30f}, MoveDirection::Left, false},
        ProbeCase{"Steel", "Stone", {0, 0.24f}, {0.24f, 0.24f}, MoveDirection::Up, false},
        ProbeCase{"TreeDoesNotStop", "Tree", {0, 0.24f}, {0.24f, 0.24f}, MoveDirection::Up, true},
        ProbeCase{"CastleDoesNotStop", "Castle", {0, 0.30f}, {0.48f, 0.24f}, MoveDirection::Up, true},
        ProbeCase{"GiftDoesNotStop", "Gift", {0.24f, 0}, {0.24f, 0.24f}, MoveDirection::Right, true},
        ProbeCase{"OtherSideDoesNotMatter", "Brick", {0, 0.18f}, {0.12f, 0.12f}, MoveDirection::Down, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MovementTest, OneSlideAtATimeOfOneTileInATenthOfASecond) {
    EXPECT_TRUE(tank->Move(MoveDirection::Right));
    // moving is false while a slide runs and true again once the tank stands.
    EXPECT_FALSE(tank->moving);
    // Calls during the slide return true but must not queue or lengthen it: after these five
    // frames and two more the tank has gone 0.12, not a multiple of it.
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        EXPECT_TRUE(tank->Move(MoveDirection::Right));
    }
    Frames(2);
    EXPECT_TRUE(tank->moving);
    EXPECT_NEAR(Pos().x, 0.12f, 1e-4);
    tank->Move(MoveDirection::Right);
    Seconds(0.2);
    EXPECT_NEAR(Pos().x, 0.24f, 1e-4);
}

TEST_F(MovementTest, ReversingMidSlideTurnsAtOnceAndFinishesTheStep) {
    tank->Move(MoveDirection::Up);
    EXPECT_FLOAT_EQ(Facing(), 0);
    Frames(2);
    tank->Move(MoveDirection::Down);
    EXPECT_FLOAT_EQ(Facing(), 180);
    EXPECT_EQ(tank->CurrentDirection, MoveDirection::Down);
    Seconds(0.2);
    // The reversal changes the facing alone. The tank ends on the upper grid point instead of
    // sliding back to 0.
    EXPECT_NEAR(Pos().y, 0.12f, 1e-4);
    tank->Move(MoveDirection::Left);
    EXPECT_FLOAT_EQ(Facing(), 90);
    tank->Move(MoveDirection::Right);
    EXPECT_FLOAT_EQ(Facing(), -90);
}

TEST_F(MovementTest, PauseHaltsASlideMidway) {
    tank->Move(MoveDirection::Up);
    Frames(3);
    world.SetTimeScale(0);
    float y = Pos().y;
    // The bounds make sure that the pause fell inside the slide and not before its start or after
    // its end.
    EXPECT_GT(y, 0.01f);
    EXPECT_LT(y, 0.11f);
    Seconds(1);
    EXPECT_FLOAT_EQ(Pos().y, y);
    world.SetTimeScale(1);
    // With time running again, the rest of the same slide brings the tank to the full tile.
    Seconds(0.2);
    EXPECT_NEAR(Pos().y, 0.12f, 1e-4);
}

// degrees is the stick's angle, counter-clockwise from Right. A step of zero means that the tank
// turns but stays in place.
struct SteerCase {
    const char* label;
    float degrees;
    bool rightBlocked;
    MoveDirection facing;
    Vec2 step;
};
void PrintTo(const SteerCase& c, std::ostream* os) { *os << c.label; }

class SteerTest : public MovementTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteerTest, StickAngleChoosesTheDirectionWithHelpAtCorners) {
    const auto& s = GetParam();
    // This brick closes the right side alone, so a way round the corner remains above and below.
    if (s.rightBlocked) Wall("Brick", {0.18f, 0}, {0.12f, 0.12f});
    Frames(1);
    // The divisor is the number of degrees in one radian.
    float rad = s.degrees / 57.29578f;
    tank->JoytickMove(std::cos(rad), std::sin(rad));
    EXPECT_EQ(tank->CurrentDirection, s.facing);
    Seconds(0.2);
    EXPECT_NEAR(Pos().x, s.step.x, 1e-4);
    EXPECT_NEAR(Pos().y, s.step.y, 1e-4);
}

// With Right blocked, 30 and -40 lie nearer to Right but are steered Up and Down, while -25 is too
// shallow and just turns the tank. The remaining rows have nothing in the way and show the plain
// sectors, with exactly 45 still belonging to Right.
INSTANTIATE_TEST_SUITE_P(
    Steering, SteerTest,
    ::testing::Values(SteerCase{"At30RightBlockedGoesUp", 30, true, MoveDirection::Up, {0, 0.12f}},
                      SteerCase{"AtMinus25RightBlockedOnlyTurns", -25, true, MoveDirection::Right, {0, 0}},
                      SteerCase{"AtMinus40RightBlockedGoesDown", -40, true, MoveDirection::Down, {0, -0.12f}},
                      SteerCase{"Exactly45IsRight", 45, false, MoveDirection::Right, {0.12f, 0}},
                      SteerCase{"At100IsUp", 100, false, MoveDirection::Up, {0, 0.12f}},
                      SteerCase{"At170IsLeft", 170, false, MoveDirection::Left, {-0.12f, 0}},
                      SteerCase{"AtMinus170IsLeft", -170, false, MoveDirection::Left, {-0.12f, 0}},
                      SteerCase{"AtMinus90IsDown", -90, false, MoveDirection::Down, {0, -0.12f}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MovementTest, StickDrivesTheTankEveryFrameWhileDeflected) {
    auto* stick = world.Find("Joystick")->GetComponent<platform::Joystick>();
    stick->SetAxis({0, 1});
    Seconds(1);
    stick->SetAxis({0, 0});
    // Lets the slide under way at the release finish, so the distance is a whole number of tiles.
    Seconds(0.2);
    float travelled = Pos().y;
    // Ten slides of a tenth of a second would make 1.2. The lower bound leaves room for frames
    // spent between slides, and the upper one rules out an eleventh tile at 1.32.
    EXPECT_GT(travelled, 0.9f);
    EXPECT_LT(travelled, 1.3f);
    EXPECT_NEAR(travelled / 0.12f, std::round(travelled / 0.12f), 1e-3);
}

}  // namespace
