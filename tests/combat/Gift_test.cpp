// Gifts: the drop's kinds and their proportions, the gift's lifetime, and every effect with its
// timings.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "battle/Block.h"
#include "battle/Gift.h"
#include "combat/EnemyFixture.h"
#include "platform/TweenSystem.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"

using enemy_tests::EnemyFixture;

namespace {

// Two frames at sixty a second, about 0.033 s: the slack for moments that the tests can notice
// only from frame to frame.
constexpr double kFrameTolerance = 2.0 / 60;

// Fixture for the gift effects. Most tests hand a kind straight to the player's ActiveGift instead
// of driving the tank over a drop, then step the world and compare elapsed times with the moment
// the gift was taken.
class GiftTest : public EnemyFixture {
protected:
    Gift* GiftObject() const { return Battle()->GiftPrefab->GetComponent<Gift>(); }
    bool GiftShown() const { return Battle()->GiftPrefab->activeSelf(); }

    static testing_support::FixtureMap RingMap() {
        auto map = WalledMap();
        // Eight rock groups stand two cells apart along the ring on rows 48 to 53 and columns 24
        // to 31, leaving the middle open.
        for (auto [r, c] : std::vector<std::pair<int, int>>{
                 {48, 24}, {48, 26}, {48, 28}, {48, 30}, {50, 24}, {52, 24}, {50, 30}, {52, 30}})
            map.Group("RockProtect", r, c, 11);
        // Bricks go on the same ring: rows 48 and 49 in full, and below them columns 24, 25, 30
        // and 31. Rows 50 to 53 of columns 26 to 29 stay free.
        for (int r = 48; r <= 53; ++r)
            for (int c = 24; c <= 31; ++c)
                if (r < 50 || c < 26 || c > 29) map.Set("Terrain", r, c, 9);
        return map;
    }

    // A ring with even one rock hidden counts as not shown. An empty list would count as shown,
    // which is why the fortify test first checks that there are eight rocks.
    bool RingShown() const {
        for (auto& rock : Battle()->RocksProtect)
            if (!rock->gameObject().activeSelf()) return false;
        return true;
    }

    // The ring's changes (seconds after `from`, shown) until `until` seconds after it.
    std::vector<std::pair<double, bool>> RingChanges(double from, double until) {
        std::vector<std::pair<double, bool>> changes;
        // The state at the time of the call is the starting point and is not recorded. A caller
        // that starts while the ring stands therefore gets a hide as its first entry.
        bool shown = RingShown();
        while (Now() - from < until) {
            Frames(1);
            // Sampled once a frame, so a recorded time can lie slightly after the real change.
            if (RingShown() != shown) {
                shown = RingShown();
                changes.emplace_back(Now() - from, shown);
            }
        }
        return changes;
    }

    // Keeps the wave going (killing everything alive) until `count` enemies were placed and one
    // of them is alive.
    void PlaceUpTo(int count) {
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(RunUntil(
            [&] {
                // The count is tested before anything is killed. Once it is reached the killing
                // stops, so the last arrivals survive for the test to work on.
                if (Spawner()->Count >= count) return Alive() > 0;
                KillAllAlive();
                return false;
            },
            60));
    }
};

}  // namespace

TEST(GiftKindTest, DrawsMapOntoTheSevenKindsInTheirShares) {
    // With 700 draws the shares come out whole: 10 percent is 70, 15 is 105, 17 is 119 and 7 is
    // 49, which adds up to 700 with four kinds at 119.
    std::array<int, 7> counts{};
    for (int d = 0; d < 700; ++d) ++counts[Gift::KindForDraw(d)];
    EXPECT_EQ(counts, (std::array<int, 7>{70, 105, 119, 49, 119, 119, 119}));
    // Laid end to end, the shares end at 70, 175, 294, 343, 462, 581 and 700. Draw 580 is thus the
    // last of kind 5 and 581 the first of kind 6.
    EXPECT_EQ(Gift::KindForDraw(580), 5);
    EXPECT_EQ(Gift::KindForDraw(581), 6);
}

TEST_F(GiftTest, ManyDropsComeOutInTheProportionsOfTheKinds) {
    OpenBattle(0);
    // For a share of 0.17 the standard deviation over this many drops is about 0.0014, so the
    // tolerance of 0.006 is more than four times the expected scatter.
    constexpr int kDrops = 70000;
    std::array<int, 7> counts{};
    for (int i = 0; i < kDrops; ++i) {
        Battle()->CreateGift();
        ++counts[GiftObject()->IdGift];
    }
    const std::array<double, 7> share{0.10, 0.15, 0.17, 0.07, 0.17, 0.17, 0.17};
    for (int k = 0; k < 7; ++k) EXPECT_NEAR(counts[k] / double(kDrops), share[k], 0.006) << "kind " << k;
    // The sound belongs to the drop, not to the gift's appearing: it plays even while the gift is
    // already on the map.
    EXPECT_EQ(audio.Count("gift_shown"), kDrops);
}

TEST_F(GiftTest, DropLandsOnACornerOfTheInnerFieldWithTheKindsPicture) {
    OpenBattle(0);
    for (int i = 0; i < 200; ++i) {
        Battle()->CreateGift();
        auto at = Battle()->GiftPrefab->transform().Position();
        // Turns the position back into grid units: half a block and the margin are taken out and
        // the rest is divided by the block size. The margin has opposite signs in the two lines,
        // and y is negated because rows grow downwards.
        double c = (at.x + Battle()->Margin.x - Battle()->BlockSize / 2) / Battle()->BlockSize;
        double r = (-at.y - Battle()->Margin.y - Battle()->BlockSize / 2) / Battle()->BlockSize;
        // A whole number means the gift sits on a grid corner. The rounded value is then held to 4
        // to 49, both ends included.
        EXPECT_NEAR(c, std::round(c), 1e-3);
        EXPECT_NEAR(r, std::round(r), 1e-3);
        EXPECT_GE(std::round(c), 4);
        EXPECT_LE(std::round(c), 49);
        EXPECT_GE(std::round(r), 4);
        EXPECT_LE(std::round(r), 49);
        auto* renderer = Battle()->GiftPrefab->GetComponent<platform::SpriteRenderer>();
        EXPECT_EQ(renderer->sprite, "gift_" + std::to_string(GiftObject()->IdGift));
    }
}

TEST_F(GiftTest, AGiftLivesTwentySecondsAndASecondDropDoesNotRestartThem) {
    OpenBattle(0);
    Battle()->CreateGift();
    double placed = Now();
    auto first = Battle()->GiftPrefab->transform().Position();
    Seconds(10);
    Battle()->CreateGift();
    EXPECT_NE(Battle()->GiftPrefab->transform().Position(), first) << "the second drop moves the gift";
    // The first gift's time ends 10 s after the second drop. Had that drop restarted the time, 20
    // s would be needed and this 15 s limit would fail.
    ASSERT_TRUE(RunUntil([&] { return !GiftShown(); }, 15));
    EXPECT_NEAR(Now() - placed, 20, kFrameTolerance) << "it goes when the first gift's time is up";

    Battle()->CreateGift();
    placed = Now();
    ASSERT_TRUE(RunUntil([&] { return !GiftShown(); }, 25));
    EXPECT_NEAR(Now() - placed, 20, kFrameTolerance) << "shown again, it gets its full time";
}

TEST_F(GiftTest, ExtraLifeAddsOneAndShowsIt) {
    OpenBattle(0);
    Tank()->ActiveGift(0);
    EXPECT_EQ(Tank()->Life, 3);
    EXPECT_EQ(Battle()->LifeView->text, "3");
    EXPECT_EQ(audio.Count("gift_taken"), 1);
}

TEST_F(GiftTest, LevelUpAndGunRaiseTheTankAsTheirKindSays) {
    struct Case {
        int gift, level;
        int wantLevel, wantBullets;
        bool wantGun;
    };
    // The third row starts at level 4 with one bullet and must keep one: the second bullet comes
    // with reaching the top level, not with standing on it.
    const Case cases[] = {
        {1, 1, 2, 1, false},  // one level
        {1, 3, 4, 2, false},  // the fourth level brings two bullets, not the gun
        {1, 4, 4, 1, false},  // at the top nothing changes
        {3, 1, 4, 2, true},   // the gun jumps straight to level 4
    };
    OpenBattle(0);
    for (const auto& c : cases) {
        SCOPED_TRACE("gift " + std::to_string(c.gift) + " at level " + std::to_string(c.level));
        Player* tank = Tank();
        tank->Level = c.level;
        // The rows share one tank, so the bullets and the gun gained in one row are taken back
        // before the next.
        tank->NumBullet = tank->MaxNumBullet = 1;
        tank->HasGun = false;
        audio.played.clear();
        tank->ActiveGift(c.gift);
        EXPECT_EQ(tank->Level, c.wantLevel);
        EXPECT_EQ(tank->NumBullet, c.wantBullets);
        EXPECT_EQ(tank->MaxNumBullet, c.wantBullets);
        EXPECT_EQ(tank->HasGun, c.wantGun);
        EXPECT_EQ(audio.Count("gift_taken"), 1) << "the sound plays even when nothing changes";
        // Level was written directly, without touching the animator. When the gift changes
        // nothing, the animator still shows a state from an earlier row, so it is checked after a
        // real change only.
        if (c.level != c.wantLevel) {
            EXPECT_EQ(tank->_ani->CurrentState(), "Tank1-" + std::to_string(c.wantLevel));
        }
    }
}

TEST_F(GiftTest, ShieldGivesFifteenFullSecondsWhateverWasLeft) {
    OpenBattle(0);
    Player* tank = Tank();
    tank->EnableProtect(5);
    Seconds(2);
    // Three of the five seconds are left here. The gift must give 15, not 18, and the end of the
    // old protection must not cut the new one short.
    tank->ActiveGift(4);
    double taken = Now();
    ASSERT_TRUE(RunUntil([&] { return !tank->IsProtecting; }, 20));
    EXPECT_NEAR(Now() - taken, 15, kFrameTolerance);
}

TEST_F(GiftTest, FreezeStopsSlidesMidWayHoldsNewcomersAndLetsGoAfterTwelveSeconds) {
    OpenAndPlay(0);
    Enemy* sliding = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (auto& e : Spawner()->Enemys)
                if (world.Tweens().IsTweening(e->gameObject())) sliding = e.Get();
            return sliding != nullptr;
        },
        5));
    Frames(3);  // a few frames into the slide
    // Confirms that the slide is still running after those frames, since a tank at rest would not
    // show a stop midway.
    ASSERT_TRUE(world.Tweens().IsTweening(sliding->gameObject()));
    Tank()->ActiveGift(5);
    double frozenAt = Now();
    int countAtFreeze = Spawner()->Count;
    EXPECT_TRUE(Spawner()->Look);

    std::map<Enemy*, platform::Vec3> stood;
    // Stops just short of the 12 s so that no sample falls after the release.
    while (Now() - frozenAt < 11.9) {
        Frames(1);
        for (auto& ref : Spawner()->Enemys) {
            Enemy* e = ref.Get();
            // emplace leaves an existing entry alone, so it->second remains the place where the
            // tank was first seen. Newcomers join the map in the frame they appear and are held to
            // that place from then on.
            auto [it, isNew] = stood.emplace(e, e->transform().Position());
            EXPECT_EQ(e->transform().Position(), it->second) << "a frozen tank stays where it stood";
        }
    }
    EXPECT_GT(Spawner()->Count, countAtFreeze) << "the wave goes on arriving during the freeze";
    // Taken while the freeze still holds, for comparison with the place after the release.
    platform::Vec3 held = sliding->transform().Position();
    ASSERT_TRUE(RunUntil([&] { return !Spawner()->Look; }, 1));
    EXPECT_NEAR(Now() - frozenAt, 12, kFrameTolerance);
    Frames(3);
    EXPECT_NE(sliding->transform().Position(), held) << "it goes on from where it stood";
}

TEST_F(GiftTest, AFrozenTankMidSlideHoldsItsDueShotUntilTheFreezeEnds) {
    SetMap(1, testing_support::FixtureMap().Json());
    OpenBattle(0);
    Enemy* e = PlaceEnemy("Enemy1", 25, 25);
    // The tank was placed by hand, so it is entered in the spawner's list by hand as well.
    Spawner()->Enemys.emplace_back(e);
    ASSERT_TRUE(RunUntil([&] { return world.Tweens().IsTweening(e->gameObject()); }, 1));
    Frames(3);
    // _attack marks a shot that is due but not yet fired. It has to be false here, so that the
    // shot falls due during the freeze.
    ASSERT_FALSE(e->_attack);
    Tank()->ActiveGift(5);
    platform::Vec3 held = e->transform().Position();
    Seconds(e->AttackSpeed + 0.5);
    EXPECT_TRUE(e->_attack) << "the shot fell due and was not fired";
    EXPECT_EQ(e->transform().Position(), held);
    ASSERT_TRUE(RunUntil([&] { return !Spawner()->Look; }, 12));
    // MoveSpeed is the duration of one step. The interrupted step has less than that left, so the
    // shot must go within this time.
    EXPECT_TRUE(RunUntil([&] { return !e->_attack; }, e->MoveSpeed + 0.1)) << "fired where the resumed step ends";
}

TEST_F(GiftTest, DestroyAllEmptiesTheMapWithoutPointsAndTheWaveGoesOn) {
    OpenAndPlay(0);
    PlaceUpTo(3);
    // PlaceUpTo kills tanks on its way and may end with one alive, so the test waits until three
    // are on the map together.
    ASSERT_TRUE(RunUntil([&] { return Alive() == 3; }, 5));
    // A copy of the references, because the gift empties the spawner's own list.
    std::vector<platform::Ref<Enemy>> alive = Spawner()->Enemys;
    for (auto& e : alive) e->_isSpecial = true;
    // Kills made while the wave was advancing may have dropped a gift, which would spoil the check
    // below.
    Battle()->GiftPrefab->SetActive(false);
    int score = ManagerController::Score();
    int placed = Spawner()->Count;
    audio.played.clear();
    Tank()->ActiveGift(6);
    EXPECT_TRUE(Spawner()->Enemys.empty());
    EXPECT_EQ(Battle()->GameState, BattleState::Playing) << "fewer than twenty were placed";
    EXPECT_EQ(ManagerController::Score(), score) << "no points";
    EXPECT_FALSE(GiftShown()) << "carriers among them drop nothing";
    // The taking sound is expected once for each tank removed, three in all, not once for the
    // gift.
    EXPECT_EQ(audio.Count("gift_taken"), 3);
    EXPECT_EQ(audio.Count("grenade"), 3);
    audio.played.clear();
    // The tank has left the list, but its object lasts until the next frame. A hit in between must
    // find it already out of play.
    alive.front()->Kill();  // a shell landing in the same frame, before the tank is gone
    EXPECT_EQ(ManagerController::Score(), score) << "a removed tank gives no points";
    EXPECT_FALSE(GiftShown()) << "nor a gift";
    EXPECT_TRUE(audio.played.empty());
    Frames(1);
    for (auto& e : alive) EXPECT_FALSE(e) << "deleted";
    ASSERT_TRUE(RunUntil([&] { return Spawner()->Count == placed + 1; }, 5)) << "the spawner brings the rest";

    audio.played.clear();
    KillAllAlive();
    audio.played.clear();
    Tank()->ActiveGift(6);
    EXPECT_TRUE(audio.played.empty()) << "with nobody alive only the check runs";
}

TEST_F(GiftTest, DestroyAllAfterTheTwentiethWasPlacedWinsAtOnce) {
    OpenAndPlay(0);
    PlaceUpTo(20);
    // PlaceUpTo leaves at least one tank alive, so the battle is not won yet. No frame passes
    // before the final check, so the win must come from the gift call itself.
    ASSERT_EQ(Battle()->GameState, BattleState::Playing);
    Tank()->ActiveGift(6);
    EXPECT_EQ(Battle()->GameState, BattleState::Won);
}

TEST_F(GiftTest, FortifyStandsFifteenSecondsThenBlinksTenTimesAndRestoresTheWall) {
    SetMap(1, RingMap().Json());
    OpenBattle(0);
    ASSERT_EQ(Battle()->RocksProtect.size(), 8u);
    EXPECT_FALSE(Battle()->RocksProtect[0]->gameObject().activeSelf()) << "hidden until the gift";
    Block* brick = Battle()->BlockAt(48, 24);
    ASSERT_NE(brick, nullptr);

    Tank()->ActiveGift(2);
    double taken = Now();
    EXPECT_TRUE(RingShown());
    Seconds(1);
    // The brick gives the wall something to restore. Its return also marks the first show of the
    // blinking, which cannot be seen on the ring because the ring is still standing.
    brick->gameObject().SetActive(false);  // shot away while the ring stands
    ASSERT_TRUE(RunUntil([&] { return brick->gameObject().activeSelf(); }, 20));
    EXPECT_NEAR(Now() - taken, 15.5, kFrameTolerance) << "restored at the first show of the blinking";

    auto changes = RingChanges(taken, 30);
    // Ten blinks are ten shows and ten hides. The show at 15.5 changes nothing on a standing ring,
    // which leaves hides at 16.0, 17.0 up to 25.0 and shows at 16.5 up to 24.5, or 19 changes.
    ASSERT_EQ(changes.size(), 19u);
    for (size_t i = 0; i < changes.size(); ++i) {
        EXPECT_NEAR(changes[i].first, 16.0 + 0.5 * i, kFrameTolerance) << "change " << i;
        EXPECT_EQ(changes[i].second, i % 2 == 1) << "change " << i;
    }
    EXPECT_FALSE(RingShown()) << "it ends hidden";
    EXPECT_TRUE(brick->gameObject().activeSelf());
}

TEST_F(GiftTest, FortifyTakenWhileBlinkingBlinksTenMoreTimesThenBlinksAnewFifteenSecondsOn) {
    SetMap(1, RingMap().Json());
    OpenBattle(0);
    Tank()->ActiveGift(2);
    double first = Now();
    Seconds(20.25);  // blinking, ring hidden since 20.0
    ASSERT_FALSE(RingShown());
    Tank()->ActiveGift(2);
    double second = Now();
    EXPECT_TRUE(RingShown());

    auto changes = RingChanges(second, 27);
    int hides = 0;
    double lastHide = 0;
    std::vector<std::pair<double, bool>> later;
    for (auto [at, shown] : changes) {
        // The old blinking ends about 9.75 s after the second gift and the new phase starts at
        // 15.5, so 15 separates them cleanly.
        if (at >= 15) {
            later.emplace_back(at, shown);
        } else if (!shown) {
            ++hides;
            lastHide = at;
        }
    }
    // Five hides, at 16.0 to 20.0, came before the second gift. Taking it starts the count of ten
    // afresh, so hides follow at 21.0 to 30.0 after the first gift instead of ending at 25.0.
    EXPECT_EQ(hides, 10) << "the blinking already under way runs ten more hides";
    EXPECT_NEAR(lastHide + second - first, 30.0, kFrameTolerance);
    // 15 s after the second gift a whole new blinking phase runs: shown at 15.5, 16.5 ... 24.5,
    // hidden at 16.0 ... 25.0, and the ring ends hidden rather than standing for good.
    ASSERT_EQ(later.size(), 20u);
    for (size_t i = 0; i < later.size(); ++i) {
        EXPECT_NEAR(later[i].first, 15.5 + 0.5 * i, kFrameTolerance) << "change " << i;
        EXPECT_EQ(later[i].second, i % 2 == 0) << "change " << i;
    }
    EXPECT_FALSE(RingShown());
}
