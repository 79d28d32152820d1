// The enemy spawner: the wave row, the gift carriers, the spawn pace and cap, the counter and
// the win.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "combat/EnemyFixture.h"
#include "combat/MapConfig.h"
#include "platform/render/Animator.h"

using enemy_tests::EnemyFixture;

namespace {

// Plays enemy waves frame by frame and checks what was placed, when, where and with which look,
// along with the score and the end of the battle. Track turns each new enemy into a Placed
// snapshot, because the enemy itself is soon killed and leaves the spawner's list. A frame must
// therefore be followed by Track before any killing, the order RunWaveKillingAll keeps. Tests on
// pace, cap or a pending spawn step the frames themselves and kill only at chosen moments.
struct Placed {
    std::string name;
    bool special = false;
    std::string look;
    double at = 0;
    std::string counter;
    platform::Vec2 where{};
};

// Records every enemy when it is placed, then kills by the given policy, frame by frame.
class WaveTest : public EnemyFixture {
protected:
    // Spawner Count is the total placed so far, not the number alive, so one more than the
    // recorded size means the last entry of Enemys is new. The assertions return from this helper
    // only; the calling test goes on.
    void Track() {
        auto* spawner = Spawner();
        ASSERT_LE(spawner->Count - static_cast<int>(placed.size()), 1) << "two placements in one frame";
        if (spawner->Count > static_cast<int>(placed.size())) {
            auto* e = spawner->Enemys.back().Get();
            ASSERT_NE(e, nullptr);
            placed.push_back({e->gameObject().TemplateName(), e->_isSpecial, e->_ani->CurrentState(), Now(), Counter(),
                              e->transform().Position().XY()});
        }
        maxAlive = std::max(maxAlive, Alive());
    }

    // Runs the wave, killing every alive enemy each frame, until the battle is won (or time out).
    void RunWaveKillingAll(double maxSeconds = 60) {
        // The default 60 s gives 3600 frames, while twenty placements 1.5 s apart need about 30 s.
        for (int i = 0; i < static_cast<int>(maxSeconds * 60) && Battle()->GameState == BattleState::Playing; ++i) {
            Frames(1);
            Track();
            // The map is emptied on each pass, so this checks that no win comes while enemies are
            // still due. It stops applying once the twentieth is recorded, whose death ends the
            // loop.
            if (Spawner()->Count < 20 || placed.size() < 20) {
                EXPECT_EQ(Battle()->GameState, BattleState::Playing);
            }
            KillAllAlive();
        }
    }

    std::vector<Placed> placed;
    int maxAlive = 0;
};

// Remembers the score at the moment the tank is hidden by the win.
class ScoreAtDisable : public platform::Component {
public:
    std::optional<int> score;
    void OnDisable() override {
        // Keeps only the first value, so a later disabling cannot overwrite the score seen at the
        // win.
        if (!score) score = ManagerController::Score();
    }
};

}  // namespace

TEST_F(WaveTest, StoredStatePicksTheRowAndOutOfRangeValuesPlayRowZero) {
    struct Case {
        std::optional<int> stored;
        int row;
    };
    // Rows run from 0 to 99: 99 is the last one accepted, while -1, 100 and 12345 fall back to 0,
    // as does a missing value.
    const Case cases[] = {{std::nullopt, 0}, {0, 0}, {5, 5}, {87, 87}, {99, 99}, {-1, 0}, {100, 0}, {12345, 0}};
    for (const auto& c : cases) {
        // Without this the value of the previous case would survive into a case that stores
        // nothing.
        prefs->DeleteAll();
        if (c.stored) prefs->SetInt("State", *c.stored);
        LoadStage(1);
        StartPlay();
        Frames(1);
        EXPECT_EQ(Spawner()->State, c.row) << "stored " << c.stored.value_or(-999);
        EXPECT_EQ(Spawner()->LevelsState.size(), 100u);
    }
}

TEST_F(WaveTest, ExactlyFiveGiftCarriersPerWaveDrawnAnewEachPlay) {
    std::set<std::set<int>> draws;
    for (int play = 0; play < 4; ++play) {
        OpenAndPlay(3);
        Frames(1);
        std::set<int> marked;
        int total = 0;
        // Counts the marks in all rows but collects positions only from row 3, the one being
        // played; five in both proves that no other row is marked.
        for (size_t r = 0; r < Spawner()->LevelsState.size(); ++r)
            for (size_t i = 0; i < Spawner()->LevelsState[r].size(); ++i)
                if (Spawner()->LevelsState[r][i].IsSpecial) {
                    ++total;
                    if (static_cast<int>(r) == 3) marked.insert(static_cast<int>(i));
                }
        EXPECT_EQ(total, 5);
        EXPECT_EQ(marked.size(), 5u);
        // Equal draws collapse into one entry, so a repeat among the four plays is accepted as
        // long as one differs.
        draws.insert(marked);
    }
    EXPECT_GT(draws.size(), 1u) << "the carriers change from play to play";
}

TEST_F(WaveTest, WithFreeSlotsOneEnemyEveryOneAndAHalfSecondsAndNeverAFifth) {
    OpenAndPlay(0);
    double start = Now();
    // Twelve seconds would fit eight spawns of 1.5 s, so ending with four shows the cap at work
    // and not a lack of time.
    for (int i = 0; i < 60 * 12; ++i) {
        Frames(1);
        Track();
    }
    ASSERT_EQ(placed.size(), 4u) << "four alive stop the spawner";
    // Each spawn starts on the frame after the previous placement: 1.5 s plus at most a frame.
    for (size_t i = 0; i < placed.size(); ++i) {
        // The first gap runs from the start of play, the others from the previous placement. The
        // upper bound of two frames, about 0.033 s, covers the frame that starts the spawn and the
        // rounding to whole frames.
        double gap = placed[i].at - (i == 0 ? start : placed[i - 1].at);
        EXPECT_GE(gap, 1.5 - 1e-9) << "enemy " << i;
        EXPECT_LE(gap, 1.5 + 2.0 / 60) << "enemy " << i;
    }
    EXPECT_EQ(maxAlive, 4);
    EXPECT_TRUE(Spawner()->_canSpawn) << "no spawn under way while four are alive";
    EXPECT_EQ(world.Find("InitTank"), nullptr) << "no spawn-in effect while four are alive";

    KillOne();
    Frames(1);
    EXPECT_FALSE(Spawner()->_canSpawn) << "the next spawn starts on the next frame";
    EXPECT_NE(world.Find("InitTank"), nullptr);
    double spawnStart = Now();
    ASSERT_TRUE(RunUntil([&] { return Spawner()->Count == 5; }, 3));
    EXPECT_NEAR(Now() - spawnStart, 1.5, 2.0 / 60);
    EXPECT_EQ(Alive(), 4);
}

TEST_F(WaveTest, CounterCountsDownFromTwentyAndTheWinComesAfterTheTwentiethDies) {
    OpenAndPlay(0);
    EXPECT_EQ(Counter(), "x20");
    // The probe sits on the player's tank because the win hides that object, which triggers
    // OnDisable at the wanted moment.
    auto* probe = Tank()->gameObject().AddComponent<ScoreAtDisable>();
    RunWaveKillingAll();

    ASSERT_EQ(placed.size(), 20u);
    // The label is captured at placement and still includes the new enemy: index 0 reads "x20" and
    // index 19 reads "x1", so it never reaches "x0".
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(placed[i].counter, std::string("x").append(std::to_string(20 - i))) << "enemy " << i;
    EXPECT_EQ(Counter(), "x1");
    EXPECT_EQ(Battle()->GameState, BattleState::Won);
    EXPECT_EQ(Spawner()->Count, 20);
    int perKill = 100;  // row 0: eighteen of kind 0, then two of kind 1 (the last one: 200 points)
    ASSERT_TRUE(probe->score.has_value());
    // At the win the score is 18 * 100 + 200 = 2000; the last enemy's 200 arrive afterwards and
    // make 2200.
    EXPECT_EQ(*probe->score, 18 * perKill + 200) << "the win is reported before the last enemy's points";
    EXPECT_EQ(ManagerController::Score(), 18 * perKill + 2 * 200);
}

TEST_F(WaveTest, FiveOfTheTwentyPlacedCarryGiftsAndShowLookFive) {
    OpenAndPlay(0);
    RunWaveKillingAll();
    ASSERT_EQ(placed.size(), 20u);
    int carriers = 0;
    for (const auto& p : placed) {
        // The size check comes first because size() - 2 would wrap around on a shorter name and
        // make substr throw.
        bool lookFive = p.look.size() > 2 && p.look.substr(p.look.size() - 2) == "-5";
        EXPECT_EQ(lookFive, p.special) << p.look;
        carriers += p.special;
    }
    EXPECT_EQ(carriers, 5);
}

TEST_F(WaveTest, WithStoredStateEightySevenTheTenthEnemyIsOfKindFour) {
    OpenAndPlay(87);
    RunWaveKillingAll();
    ASSERT_EQ(placed.size(), 20u);
    auto row = EnemyManager::ParseTable(EnemyManager::MapConfig())[87];
    auto names = scenes::EnemyTemplateNames();
    for (size_t i = 0; i < 20; ++i) EXPECT_EQ(placed[i].name, names[row[i].TankIndex()]) << "enemy " << i;
    // Checks the kind as a fixed number too, since the loop above takes its expected values from
    // the same table as the spawner.
    EXPECT_EQ(placed[9].name, names[4]);
}

TEST_F(WaveTest, EmptyingTheMapWhileASpawnIsUnderWayDoesNotWin) {
    OpenAndPlay(0);
    ASSERT_TRUE(RunUntil([&] { return Spawner()->Count == 2; }, 5));
    // The next spawn starts one frame after a placement, so this step puts the third enemy under
    // way before the map is emptied.
    Frames(1);
    ASSERT_FALSE(Spawner()->_canSpawn);
    KillAllAlive();
    EXPECT_EQ(Battle()->GameState, BattleState::Playing);
    ASSERT_TRUE(RunUntil([&] { return Spawner()->Count == 3; }, 3)) << "the pending enemy is still placed";
    EXPECT_EQ(Alive(), 1);
}

TEST_F(WaveTest, SpawnPointsAreTheThreeTopCornersChosenAtRandom) {
    OpenAndPlay(0);
    Frames(1);
    auto* battle = Battle();
    const auto& pos = Spawner()->Pos;
    ASSERT_EQ(pos.size(), 3u);
    auto near = [](platform::Vec2 a, platform::Vec2 b) { return platform::Distance(a, b) < 1e-4f; };
    EXPECT_TRUE(near(pos[0], battle->CornerPoint(3, 3).XY()));
    EXPECT_TRUE(near(pos[1], battle->CornerPoint(3, 51).XY()));
    EXPECT_TRUE(near(pos[2], battle->CornerPoint(3, 27).XY()));
    RunWaveKillingAll();
    ASSERT_EQ(placed.size(), 20u);
    std::set<int> used;
    for (const auto& p : placed) {
        // A position that matches no spawn point yields the end of the list, index 3, which the
        // next check rejects.
        int index = static_cast<int>(
            std::find_if(pos.begin(), pos.end(), [&](platform::Vec2 q) { return near(q, p.where); }) - pos.begin());
        EXPECT_LT(index, 3) << "placed off the spawn points";
        used.insert(index);
    }
    EXPECT_EQ(used.size(), 3u);
}
