// Enemy tanks: armour and looks, the gift carrier, the direction roll, the front sensor, the
// clear-way test, blocked tanks, their shots, and the player's wreck letting them go.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "combat/Bullet.h"
#include "combat/EnemyCollition.h"
#include "combat/EnemyFixture.h"
#include "combat/ExtentionClass.h"
#include "combat/WeightedEnemy.h"
#include "platform/Collider2D.h"
#include "platform/Random.h"
#include "platform/render/Animator.h"

using enemy_tests::EnemyFixture;

namespace {

// Fixture for the tests that need a world. Most of them open a battle, place tanks by row and
// column, switch the tank's own behaviour off where they want to drive it by hand, and then read
// the outcome from the tank's animator state, its collider list, the score or the recorded sounds.
class EnemyTest : public EnemyFixture {
protected:
    std::string Look(Enemy* e) const { return e->_ani->CurrentState(); }
    // The battle shows and hides one gift object, so its active flag tells whether a drop lies on
    // the map.
    bool GiftShown() const { return Battle()->GiftPrefab->activeSelf(); }
};

// Notes the tank's direction and place at every physics step.
class StepLog : public platform::Component {
public:
    // Must be set before the first physics step, because FixedUpdate uses it without a check.
    platform::Ref<Enemy> tank;
    // Grows in step with places: index k in both lists belongs to the same physics step.
    std::vector<MoveDirection> directs;
    std::vector<platform::Vec3> places;
    void FixedUpdate() override {
        directs.push_back(tank->Direct);
        places.push_back(tank->transform().Position());
    }
};

// Bricks on the 2 x 2 cells next to the tank standing on the corner of (r, c), on the given sides.
testing_support::FixtureMap WallsAround(int r, int c, std::vector<MoveDirection> sides) {
    testing_support::FixtureMap map;
    for (auto side : sides) {
        // Rows grow downwards and the tank covers two cells each way, so a wall starts two cells
        // before or after the corner. For (25, 25), Up fills rows 23 and 24 of columns 25 and 26,
        // and Down would fill rows 27 and 28.
        int r0 = r, c0 = c;
        if (side == MoveDirection::Up) r0 = r - 2;
        if (side == MoveDirection::Down) r0 = r + 2;
        if (side == MoveDirection::Left) c0 = c - 2;
        if (side == MoveDirection::Right) c0 = c + 2;
        for (int dr = 0; dr < 2; ++dr)
            for (int dc = 0; dc < 2; ++dc) map.Set("Terrain", r0 + dr, c0 + dc, 9);
    }
    return map;
}

}  // namespace

// The number of hits comes from the length of looks, not from level. The Enemy4 carrier is placed
// with level 1 but lists four looks, so it must survive three hits and die at the fourth.
TEST_F(EnemyTest, TakesAsManyHitsAsItsLevelShowingEachLevelThenDiesForItsPoints) {
    struct Case {
        const char* name;
        int level;
        bool special;
        std::vector<std::string> looks;  // at placement, then after each surviving hit
        int points;
    };
    const Case cases[] = {
        {"Enemy1", 3, false, {"Enemy1-3", "Enemy1-2", "Enemy1-1"}, 100},
        {"Enemy1", 2, true, {"Enemy1-5", "Enemy1-1"}, 100},
        {"Enemy4", 1, true, {"Enemy4-5", "Enemy4-3", "Enemy4-2", "Enemy4-1"}, 400},
        {"Enemy4", 2, false, {"Enemy4-2", "Enemy4-1"}, 400},
        {"Enemy5", 4, false, {"Enemy5-4", "Enemy5-3", "Enemy5-2", "Enemy5-1"}, 500},
    };
    OpenBattle(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " level " + std::to_string(c.level) + (c.special ? " carrier" : ""));
        // All rows share one battle, and two carrier rows follow each other. Without hiding the
        // gift here, the second would pass on the gift dropped by the first.
        Battle()->GiftPrefab->SetActive(false);
        audio.played.clear();
        // The score runs on from row to row, so the points are checked as a difference.
        int before = ManagerController::Score();
        Enemy* e = PlaceEnemy(c.name, 21, 21, c.level, c.special);
        for (size_t hit = 0; hit < c.looks.size(); ++hit) {
            EXPECT_EQ(Look(e), c.looks[hit]);
            EXPECT_TRUE(e->gameObject().activeSelf());
            e->Kill();
            if (c.special) {
                EXPECT_TRUE(GiftShown()) << "the first hit drops the gift";
            }
        }
        EXPECT_FALSE(e->gameObject().activeSelf());
        EXPECT_EQ(ManagerController::Score(), before + c.points);
        // Each hit except the last sounds on the armour: four looks give three armour sounds and
        // then one explosion.
        EXPECT_EQ(audio.Count("armour"), static_cast<int>(c.looks.size()) - 1);
        EXPECT_EQ(audio.Count("explosion"), 1);
        EXPECT_EQ(audio.Count("gift_shown"), c.special ? 1 : 0) << "only the first hit drops a gift";
        e->Kill();
        EXPECT_EQ(ManagerController::Score(), before + c.points) << "a wreck takes no second hit";
    }
}

// Needs no world: a bare Enemy2 already carries its thresholds, and WeightedDirection depends on
// nothing but the draw, the thresholds and the current direction.
TEST(EnemyRollTest, WeightedRollFollowsTheCumulativeThresholds) {
    Enemy2 e;
    // The draws sit on both sides of each threshold to show that a threshold belongs to its own
    // direction: 10 is still Up, 11 is already Right.
    const std::map<int, MoveDirection> table{
        {0, MoveDirection::Up},     {10, MoveDirection::Up},   {11, MoveDirection::Right},
        {35, MoveDirection::Right}, {36, MoveDirection::Left}, {60, MoveDirection::Left},
        {61, MoveDirection::Down},  {99, MoveDirection::Down}, {100, MoveDirection::Down},
    };
    for (auto [draw, expected] : table) EXPECT_EQ(e.WeightedDirection(draw), expected) << "draw " << draw;

    std::map<MoveDirection, int> chances;
    // Counts the whole range 0 to 99. Because the thresholds are inclusive, Up gets the 11 draws 0
    // to 10, Right 11 to 35, Left 36 to 60, and Down the 39 that are left.
    for (int r = 0; r < 100; ++r) ++chances[e.WeightedDirection(r)];
    EXPECT_EQ(chances[MoveDirection::Up], 11);
    EXPECT_EQ(chances[MoveDirection::Right], 25);
    EXPECT_EQ(chances[MoveDirection::Left], 25);
    EXPECT_EQ(chances[MoveDirection::Down], 39);

    // Lowering the last threshold opens a gap at the top: 95 is above 90, so no branch takes it
    // and the tank keeps Left.
    e.PercentDown = 90;
    e.Direct = MoveDirection::Left;
    EXPECT_EQ(e.WeightedDirection(95), MoveDirection::Left) << "past every threshold the direction stays";
}

TEST_F(EnemyTest, WeightedKindsOverwriteTemplateThresholdsWhenTheyWake) {
    auto* o = world.CreateObject("Tank");
    // The object is inactive while the component is added, which puts off its waking. The values
    // written below therefore stand for those a template would bring along.
    o->SetActive(false);
    auto* e = o->AddComponent<Enemy3>();
    e->PercentUp = 50;
    e->PercentDown = 70;
    // Waking happens here and replaces both written values, 50 and 70, with the kind's own 10 and
    // 100.
    o->SetActive(true);
    EXPECT_EQ(e->PercentUp, 10);
    EXPECT_EQ(e->PercentRight, 35);
    EXPECT_EQ(e->PercentLeft, 60);
    EXPECT_EQ(e->PercentDown, 100);
}

// CheckCount answers whether the way is clear and also prunes the list it is given, so the tests
// look at both the result and what remains in the vector.
TEST_F(EnemyTest, CheckCountDropsLeadingInactiveEntriesAndStopsAtTheFirstActiveOne) {
    auto collider = [&](bool active) {
        auto* o = world.CreateObject("Blocker");
        auto* c = o->AddComponent<platform::BoxCollider2D>();
        o->SetActive(active);
        return c;
    };
    // The reference is taken while the collider lives and the object is destroyed afterwards,
    // which leaves a dead reference. CheckCount has to drop it just like an inactive collider.
    auto* gone = collider(true);
    platform::Ref<platform::Collider2D> goneRef(gone);
    world.DestroyImmediate(&gone->gameObject());

    std::vector<platform::Ref<platform::Collider2D>> empty;
    EXPECT_TRUE(ExtentionClass::CheckCount(empty));

    std::vector<platform::Ref<platform::Collider2D>> allInactive{collider(false), collider(false), goneRef};
    EXPECT_TRUE(ExtentionClass::CheckCount(allInactive));
    EXPECT_TRUE(allInactive.empty());

    auto* active = collider(true);
    auto* behind = collider(false);
    // The first two entries go, one destroyed and one inactive. The active one then ends the scan,
    // so the inactive entry behind it stays and the size is 2.
    std::vector<platform::Ref<platform::Collider2D>> mixed{goneRef, collider(false), active, behind};
    EXPECT_FALSE(ExtentionClass::CheckCount(mixed));
    ASSERT_EQ(mixed.size(), 2u) << "entries behind the first active one are not examined";
    EXPECT_EQ(mixed[0].Get(), active);
    EXPECT_EQ(mixed[1].Get(), behind);
}

TEST_F(EnemyTest, FrontSensorSeesOtherTanksButNeverItsOwn) {
    OpenBattle(0);
    Enemy* upper = PlaceEnemy("Enemy1", 21, 21);
    Enemy* lower = PlaceEnemy("Enemy1", 23, 21);
    for (auto* e : {upper, lower}) e->SetEnabled(false);  // hold them still
    // Direction and rotation are set separately because the disabled tanks no longer turn
    // themselves. With 180 pointing down and 0 pointing up, the two tanks face each other across
    // adjoining cells.
    upper->Direct = MoveDirection::Down;
    upper->transform().SetRotation(180);
    lower->transform().SetRotation(0);
    // The sensor lists are filled by trigger events, so physics needs a few frames before they can
    // be read.
    Frames(3);
    auto* upperBody = upper->gameObject().GetComponent<platform::BoxCollider2D>();
    auto* lowerBody = lower->gameObject().GetComponent<platform::BoxCollider2D>();
    // A size of exactly one also proves that the tank's own body was not listed.
    ASSERT_EQ(upper->_colliders.size(), 1u);
    EXPECT_EQ(upper->_colliders[0].Get(), lowerBody);
    ASSERT_EQ(lower->_colliders.size(), 1u);
    EXPECT_EQ(lower->_colliders[0].Get(), upperBody);
    EXPECT_FALSE(ExtentionClass::CheckCount(upper->_colliders));

    upper->transform().SetRotation(0);  // facing the open road: the other tank leaves the sensor
    Frames(3);
    EXPECT_TRUE(upper->_colliders.empty());
}

TEST_F(EnemyTest, FrontSensorReportsOnlyWhatHoldsATankUp) {
    struct Case {
        const char* tag;
        bool blocks;
    };
    // Castle blocks an enemy here, whereas the probes of the player's tank let it pass.
    const Case cases[] = {
        {"Brick", true},  {"Border", true},        {"Water", true},        {"Stone", true},
        {"Castle", true}, {"Player", true},        {"Enemy", true},        {"Tree", false},
        {"Gift", false},  {"PlayerBullet", false}, {"EnemyBullet", false}, {"Untagged", false},
    };
    OpenBattle(0);
    Enemy* e = PlaceEnemy("Enemy1", 21, 21);
    e->SetEnabled(false);
    auto* sensor = e->gameObject().GetComponentInChildren<EnemyCollition>();
    ASSERT_NE(sensor, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        auto* o = world.CreateObject("Other");
        o->tag = c.tag;
        auto* other = o->AddComponent<platform::BoxCollider2D>();
        // The handlers are called directly, without physics. Entering twice must list the collider
        // once, otherwise the single exit below would leave an entry behind and the tank would
        // stay blocked.
        sensor->OnTriggerEnter2D(*other);
        sensor->OnTriggerEnter2D(*other);
        ASSERT_EQ(e->_colliders.size(), c.blocks ? 1u : 0u) << "listed once when it blocks";
        sensor->OnTriggerExit2D(*other);
        EXPECT_TRUE(e->_colliders.empty());
    }
    sensor->OnTriggerEnter2D(*e->gameObject().GetComponent<platform::BoxCollider2D>());
    EXPECT_TRUE(e->_colliders.empty()) << "its own body never holds it up";
}

TEST_F(EnemyTest, AtAStepsEndFifteenDrawsInTwoHundredRollANewDirection) {
    struct Case {
        int draw;  // of 0..199
        bool turns;
    };
    // The cases stand at both ends of each range: draws 0 to 14 turn the tank, 15 to 199 do not,
    // which is 7.5 percent.
    const Case cases[] = {{0, true}, {14, true}, {15, false}, {199, false}};
    SetMap(1, testing_support::FixtureMap().Json());
    OpenBattle(0);
    for (const auto& c : cases) {
        SCOPED_TRACE("draw " + std::to_string(c.draw));
        Enemy* e = PlaceEnemy("Enemy1", 21, 21);
        e->SetEnabled(false);  // driven by hand from here
        e->Direct = MoveDirection::Up;
        // A seed whose step-end draw is c.draw and whose direction roll after it is not Up.
        MoveDirection roll = MoveDirection::Up;
        // Tries seeds until one gives the wanted pair of draws. predicted is a copy, so looking
        // ahead does not advance the world's generator, which is still at the start of the chosen
        // seed when the loop ends. MoveComplete must then make the same two draws in the same
        // order: 0 to 199 first, then the direction.
        for (uint64_t seed = 1;; ++seed) {
            world.Rng().Seed(seed);
            platform::Random predicted = world.Rng();
            if (predicted.Range(0, 200) != c.draw) continue;
            roll = static_cast<MoveDirection>(predicted.Range(0, 4));
            // The tank already faces Up, so a roll of Up could not be told from no roll at all.
            if (roll != MoveDirection::Up) break;
        }
        e->MoveComplete();
        EXPECT_EQ(e->Direct, c.turns ? roll : MoveDirection::Up);
        // The next row places its tank on the same cells, so this one has to be out of the way.
        e->gameObject().SetActive(false);
    }
}

TEST_F(EnemyTest, BlockedTankRollsAgainOnEveryPhysicsStepUntilItDrawsTheFreeSide) {
    SetMap(1, WallsAround(25, 25, {MoveDirection::Up, MoveDirection::Left, MoveDirection::Right}).Json());
    OpenBattle(0);
    Enemy* e = PlaceEnemy("Enemy1", 25, 25);
    // Entry k is compared with roll k, so the log has to sample after the tank has made its roll
    // of that step.
    auto* log = e->gameObject().AddComponent<StepLog>();
    log->tank = e;
    // A seed whose rolls hit walls at least three times before the free side.
    std::vector<MoveDirection> rolls;
    // Each list of rolls ends at its first Down, the one open side. Up, Left, Down has three
    // entries and is long enough, while Left, Down makes the loop try the next seed.
    for (uint64_t seed = 1; rolls.size() < 3; ++seed) {
        world.Rng().Seed(seed);  // nothing else draws before the battle begins
        platform::Random predicted = world.Rng();
        rolls.clear();
        do rolls.push_back(static_cast<MoveDirection>(predicted.Range(0, 4)));
        while (rolls.back() != MoveDirection::Down);
    }

    platform::Vec3 start = e->transform().Position();
    // Runs a few steps past the last roll so that the log also holds places from after the tank
    // has set off.
    ASSERT_TRUE(RunUntil([&] { return log->directs.size() > rolls.size() + 3; }, 5));
    for (size_t k = 0; k < rolls.size(); ++k) {
        EXPECT_EQ(log->directs[k], rolls[k]) << "physics step " << k << ": one new roll per step";
        // This holds for the last index too: the step that rolls Down turns the tank, and its
        // place changes in later steps.
        EXPECT_EQ(log->places[k], start) << "a blocked tank does not move";
    }
    EXPECT_LT(log->places.back().y, start.y) << "it drives off through the free side";
    EXPECT_FLOAT_EQ(log->places.back().x, start.x);
}

TEST_F(EnemyTest, ShotsFlyAlongTheTankAtItsBulletSpeedAndNeverBreakSteel) {
    OpenBattle(0);
    Enemy* e = PlaceEnemy("Enemy3", 21, 21);
    e->SetEnabled(false);
    e->Direct = MoveDirection::Left;
    e->transform().SetRotation(90);
    e->Attack();
    Bullet* shot = nullptr;
    // The player's shells are Bullets as well, so the tag picks out the enemy's shot.
    for (auto* b : world.FindObjectsOfType<Bullet>())
        if (b->gameObject().CompareTag("EnemyBullet")) shot = b;
    ASSERT_NE(shot, nullptr);
    EXPECT_FALSE(shot->CanDestroyStone);
    EXPECT_EQ(shot->transform().Position(), e->transform().Position());
    EXPECT_FLOAT_EQ(shot->transform().Rotation(), 90);
    auto* body = shot->gameObject().GetComponent<platform::Rigidbody2D>();
    // Left is negative x, so the whole bullet speed shows up there with its sign turned.
    EXPECT_FLOAT_EQ(body->velocity.x, -e->BulletSpeed);
    EXPECT_FLOAT_EQ(body->velocity.y, 0);
    EXPECT_TRUE(shot->Child->CompareTag("EnemyBullet"));
}

TEST_F(EnemyTest, AShotFallsDueEveryAttackSpeedAndGoesAtTheNextStepBoundary) {
    SetMap(1, testing_support::FixtureMap().Json());
    OpenBattle(0);
    Enemy* e = PlaceEnemy("Enemy1", 21, 21);
    auto shots = [&] {
        int n = 0;
        for (auto* b : world.FindObjectsOfType<Bullet>()) n += b->gameObject().CompareTag("EnemyBullet");
        return n;
    };
    // AttackSpeed is a waiting time in seconds, not a rate. Stopping 0.1 s short shows that
    // nothing is fired early.
    Seconds(e->AttackSpeed - 0.1);
    EXPECT_EQ(shots(), 0);
    // The window reaches 0.4 s past the due time, because a due shot waits until the tank ends its
    // current step.
    ASSERT_TRUE(RunUntil([&] { return shots() == 1; }, 0.5)) << "fired within one step of falling due";
}

TEST_F(EnemyTest, ThePlayersWreckLetsGoOfTheEnemiesItHeld) {
    OpenBattle(0);
    Player* tank = Tank();
    tank->gameObject().SetActive(true);
    Enemy* e = PlaceEnemy("Enemy1", 49, 21);  // right above the player's start, nose down
    e->SetEnabled(false);
    e->Direct = MoveDirection::Down;
    e->transform().SetRotation(180);
    Frames(3);
    auto* playerBody = tank->gameObject().GetComponent<platform::BoxCollider2D>();
    // Without this contact the empty list at the end would prove nothing.
    ASSERT_EQ(e->_colliders.size(), 1u);
    ASSERT_EQ(e->_colliders[0].Get(), playerBody);

    tank->DisableProtect();
    tank->StartCoroutine(tank->KillPlayer());
    ASSERT_TRUE(RunUntil([&] { return !tank->gameObject().activeSelf(); }, 1));
    // Must come before CheckCount, which drops inactive entries itself and would hide a wreck that
    // had stayed in the list.
    EXPECT_TRUE(e->_colliders.empty());
    EXPECT_TRUE(ExtentionClass::CheckCount(e->_colliders)) << "the way is free at once";
}
