// The player's tank through the real scene: firing and its limits, the hold repeat, the shield,
// the death sequences with their lives and levels, and gift pickup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/ManagerController.h"
#include "battle/ScoreView.h"
#include "combat/Bullet.h"
#include "combat/DPadControl.h"
#include "combat/Player.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Pool.h"
#include "platform/World.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/UI.h"
#include "support/GameFixture.h"

namespace {

using testing_support::FixtureMap;

// Plays the player's tank in a loaded stage 1 and reads the outcome from the tank, the battle and
// the bullets in the scene. Tests call StartPlay before acting, except the one that checks firing
// before play, and then step time with Frames or Seconds, because hits, shields and revivals
// unfold over frames. Tests that need a hit to count first call DisableProtect, since the tank
// starts shielded. The d-pad tests at the end use a bare scene of their own without a stage.
class PlayerTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        // Steel right above the start point: level 1-3 shots explode on it at once.
        SetMap(1, FixtureMap().Group("Terrain", 48, 20, 11).Group("Terrain", 48, 22, 11).Json());
        LoadStage(1);
    }
    // Adds 1 for each bullet whose tag is PlayerBullet, so bullets with another tag do not disturb
    // the shot limits checked here.
    int BulletsInFlight() {
        int n = 0;
        for (auto* b : world.FindObjectsOfType<Bullet>()) n += b->gameObject().CompareTag("PlayerBullet");
        return n;
    }
    // Runs s seconds, counting the shots that start (a bullet appears where there was none).
    int ShotsDuring(double s) {
        // Steps one frame at a time at 60 frames a second, with 0.5 added so that the cast rounds
        // to the nearest frame: 1.3 s gives 78 frames.
        int shots = 0;
        int before = BulletsInFlight();
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) {
            Frames(1);
            int now = BulletsInFlight();
            // Only a rise counts as shots; a fall means that bullets ended. Counts of 1, 0, 1 over
            // three frames add one shot. A shot starting in the same frame in which another bullet
            // ends leaves the count level and is not seen.
            if (now > before) shots += now - before;
            before = now;
        }
        return shots;
    }
    // KillPlayer is a coroutine, so tests run a few frames after this call before they read its
    // results.
    void Hit() { Tank()->StartCoroutine(Tank()->KillPlayer()); }
};

TEST_F(PlayerTest, NoFireBeforePlay) {
    Frames(1);
    // Turns the tank on by hand, so that the refused shot cannot be put down to an inactive tank.
    Tank()->gameObject().SetActive(true);
    Tank()->Fire();
    // A refused shot must not use up the one available.
    EXPECT_EQ(Tank()->NumBullet, 1);
    EXPECT_EQ(BulletsInFlight(), 0);
}

TEST_F(PlayerTest, OneBulletInFlightBelowLevel4AndTwoAtLevel4) {
    StartPlay();
    // Moves the tank away from the steel above the start point, where a level 1 shot would explode
    // at once instead of staying in flight.
    Tank()->transform().SetPosition({0, 0, 0});
    Tank()->Fire();
    Tank()->Fire();
    EXPECT_EQ(BulletsInFlight(), 1);
    // NumBullet counts the shots still available: 1 at level 1, and 0 while that bullet flies.
    EXPECT_EQ(Tank()->NumBullet, 0);
    auto* bullet = world.FindObjectOfType<Bullet>();
    EXPECT_FLOAT_EQ(bullet->gameObject().GetComponent<platform::Rigidbody2D>()->velocity.y, 4.0f);
    EXPECT_FALSE(bullet->CanDestroyStone);

    // Gives the first bullet time to end, so that the count of two further down holds level 4
    // bullets only.
    Seconds(2);
    Tank()->Level = 3;
    // Reaches level 4 through the gift instead of setting Level, because the limit has to rise
    // with it. Tests that set Level to 4 directly also set NumBullet and MaxNumBullet by hand.
    Tank()->ActiveGift(1);
    ASSERT_EQ(Tank()->Level, 4);
    Tank()->Fire();
    Tank()->Fire();
    Tank()->Fire();
    EXPECT_EQ(BulletsInFlight(), 2);
    for (auto* b : world.FindObjectsOfType<Bullet>()) {
        EXPECT_TRUE(b->CanDestroyStone);
        EXPECT_FLOAT_EQ(b->gameObject().GetComponent<platform::Rigidbody2D>()->velocity.y, 8.0f);
    }
}

TEST_F(PlayerTest, BulletGoesTheWayTheTankFaces) {
    StartPlay();
    Tank()->transform().SetPosition({0, 0, 0});
    Tank()->Move(MoveDirection::Left);
    // Level 2 already doubles the bullet speed from 4 to 8, hence -8 along x for a shot to the
    // left.
    Tank()->Level = 2;
    Tank()->Fire();
    auto* bullet = world.FindObjectOfType<Bullet>();
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->Direct, MoveDirection::Left);
    EXPECT_FLOAT_EQ(bullet->gameObject().GetComponent<platform::Rigidbody2D>()->velocity.x, -8.0f);
    EXPECT_FLOAT_EQ(bullet->transform().Rotation(), 90);
}

TEST_F(PlayerTest, HoldingSpaceFiresAtThePressThenEveryFourTenths) {
    StartPlay();
    // One queued press keeps the key down until the release is queued, so the later shots come
    // from the hold alone.
    world.InputState().QueueKey(platform::Key::Space, true);
    // Shots at 0, 0.4, 0.8 and 1.2 s.
    EXPECT_EQ(ShotsDuring(1.3), 4);
    world.InputState().QueueKey(platform::Key::Space, false);
    EXPECT_EQ(ShotsDuring(1), 0);
}

TEST_F(PlayerTest, FireButtonPressFiresAndHoldRepeats) {
    StartPlay();
    auto* fire = world.Find("ButtonFire")->GetComponent<platform::HoldButton>();
    int shots = 0;
    fire->Press();
    // The press fires before any frame runs. ShotsDuring takes its starting count after that and
    // would miss this shot, so it is added here: 1 now, plus repeats at 0.4 and 0.8 s, makes 3.
    shots += BulletsInFlight();
    shots += ShotsDuring(0.9);
    fire->Release();
    EXPECT_EQ(shots, 3);
}

TEST_F(PlayerTest, HoldRepeatOnlyFiresWhenAShotIsAvailable) {
    // Loads the stage again with no terrain, so that no steel ends the first bullet early and
    // frees the next shot.
    SetMap(1, FixtureMap().Json());
    LoadStage(1);
    StartPlay();
    world.InputState().QueueKey(platform::Key::Space, true);
    // The first bullet flies the whole map (1.5 s at level 1): the repeats in between find no shot.
    EXPECT_EQ(ShotsDuring(1.2), 1);
}

TEST_F(PlayerTest, StartUpShieldLastsFiveSeconds) {
    StartPlay();
    auto* shield = Tank()->gameObject().FindChild("Protect");
    ASSERT_NE(shield, nullptr);
    EXPECT_TRUE(Tank()->IsProtecting);
    EXPECT_TRUE(shield->activeSelf());
    // A hit under the shield costs nothing: the tank keeps its two starting lives and stays on the
    // field.
    Hit();
    Frames(2);
    EXPECT_EQ(Tank()->Life, 2);
    EXPECT_TRUE(Tank()->gameObject().activeSelf());
    // The shield went up when the tank was shown, a second before play began.
    Seconds(3.5);
    EXPECT_TRUE(Tank()->IsProtecting);
    // About 4.5 s of the shield have passed by now, counting the second before play; another 0.6 s
    // passes the 5 s mark.
    Seconds(0.6);
    EXPECT_FALSE(Tank()->IsProtecting);
    EXPECT_FALSE(shield->activeSelf());
}

TEST_F(PlayerTest, HitWithoutGunOrShieldWrecksAndRevivesAtTheStartPoint) {
    StartPlay();
    // Drops the starting shield, which would otherwise absorb the hit.
    Tank()->DisableProtect();
    // Level 3 without the gun still means a wreck, and starting above 1 makes the reset to level 1
    // visible.
    Tank()->Level = 3;
    Tank()->transform().SetPosition({0, 0, 0});
    Hit();
    Frames(2);
    EXPECT_EQ(Tank()->Life, 1);
    EXPECT_EQ(Battle()->LifeView->text, "1");
    EXPECT_FALSE(Tank()->gameObject().activeSelf());
    EXPECT_FALSE(Tank()->CanAttack);
    Tank()->Fire();
    EXPECT_EQ(BulletsInFlight(), 0);
    // Long enough for the wreck to end and the tank to come back by itself.
    Seconds(1.1);
    EXPECT_TRUE(Tank()->gameObject().activeSelf());
    EXPECT_TRUE(Tank()->CanAttack);
    EXPECT_EQ(Tank()->Level, 1);
    EXPECT_EQ(Tank()->MaxNumBullet, 1);
    EXPECT_TRUE(Tank()->IsProtecting);
    EXPECT_NEAR(Tank()->transform().Position().x, -0.72f, 1e-5);
    EXPECT_NEAR(Tank()->transform().Position().y, -2.88f, 1e-5);
    // Revival brings a new 5 s shield: still up 4.8 s after the checks above, and gone by 5.1 s.
    Seconds(4.8);
    EXPECT_TRUE(Tank()->IsProtecting);
    Seconds(0.3);
    EXPECT_FALSE(Tank()->IsProtecting);
}

// The battle ends while the tank lies wrecked: it stays off the field.
class WreckAtTheEndTest : public PlayerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WreckAtTheEndTest, WreckedTankStaysOutWhenTheBattleEndsMeanwhile) {
    const bool won = GetParam();
    StartPlay();
    Tank()->DisableProtect();
    Hit();
    Frames(2);
    ASSERT_FALSE(Tank()->gameObject().activeSelf());
    if (won)
        Battle()->LevelComplete();
    else
        Battle()->GameOver();
    // Waits longer than the 1.1 s within which a wrecked tank is back when the battle goes on, so
    // a revival still pending would show up here.
    Seconds(1.5);
    EXPECT_EQ(Battle()->GameState, won ? BattleState::Won : BattleState::Lost);
    EXPECT_FALSE(Tank()->gameObject().activeSelf());
    EXPECT_FALSE(Tank()->CanAttack);
}

INSTANTIATE_TEST_SUITE_P(WinOrLoss, WreckAtTheEndTest, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Won" : "Lost"); });

// Revival cuts a slide short (here one frozen by a pause) and lets time run again.
TEST_F(PlayerTest, RevivalCutsARunningSlideAndRestoresTime) {
    StartPlay();
    Tank()->transform().SetPosition({0, 0, 0});
    ASSERT_TRUE(Tank()->Move(MoveDirection::Right));
    // Two frames leave the slide under way, so revival has something to cut short.
    Frames(2);
    world.SetTimeScale(0);
    Tank()->RevivalPlayer();
    EXPECT_EQ(world.TimeScale(), 1);
    // The flag is expected to be true once the slide has been cut, as it is for the standing tank
    // in the d-pad test, so it does not tell that a slide is running.
    EXPECT_TRUE(Tank()->moving);
    // Time runs again, so a slide that survived the revival would now carry the tank off the start
    // point.
    Seconds(0.3);
    EXPECT_NEAR(Tank()->transform().Position().x, -0.72f, 1e-5);
    EXPECT_NEAR(Tank()->transform().Position().y, -2.88f, 1e-5);
}

TEST_F(PlayerTest, HitWithTheGunCostsALifeTheGunAndALevelButNotThePlace) {
    StartPlay();
    Tank()->DisableProtect();
    Tank()->Level = 4;
    Tank()->HasGun = true;
    // Level was set directly, so the two-shot limit has to be set along with it; the hit then
    // visibly brings it back to 1.
    Tank()->NumBullet = Tank()->MaxNumBullet = 2;
    Hit();
    Frames(2);
    EXPECT_EQ(Tank()->Life, 1);
    EXPECT_FALSE(Tank()->HasGun);
    EXPECT_EQ(Tank()->Level, 3);
    EXPECT_EQ(Tank()->MaxNumBullet, 1);
    EXPECT_TRUE(Tank()->gameObject().activeSelf());
    // Losing the gun gives no new shield, unlike a revival.
    EXPECT_FALSE(Tank()->IsProtecting);
    EXPECT_TRUE(Tank()->CanAttack);
}

TEST_F(PlayerTest, WithFourLivesAWreckKeepsTheTwoBulletLimit) {
    StartPlay();
    Tank()->DisableProtect();
    // Four lives become three, and the limit of two shots outlives the wreck although the level
    // falls back to 1.
    Tank()->Life = 4;
    Tank()->Level = 4;
    Tank()->NumBullet = Tank()->MaxNumBullet = 2;
    Hit();
    Seconds(1.2);
    EXPECT_EQ(Tank()->Life, 3);
    EXPECT_EQ(Tank()->Level, 1);
    EXPECT_EQ(Tank()->MaxNumBullet, 2);
}

TEST_F(PlayerTest, LastLifeWithoutAVideoLosesTheBattle) {
    StartPlay();
    Tank()->DisableProtect();
    Tank()->Life = 1;
    Hit();
    Frames(2);
    EXPECT_EQ(Tank()->Life, 0);
    EXPECT_FALSE(Tank()->gameObject().activeSelf());
    EXPECT_EQ(Battle()->GameState, BattleState::Lost);
    // The loss must leave time running, not paused.
    EXPECT_EQ(world.TimeScale(), 1);
    Tank()->Fire();
    EXPECT_EQ(BulletsInFlight(), 0);
}

TEST_F(PlayerTest, NoFireAfterTheLoss) {
    StartPlay();
    // Ends the battle with the tank unharmed, so the refused shot comes from the lost battle and
    // not from a wreck.
    Battle()->GameOver();
    Tank()->Fire();
    EXPECT_EQ(BulletsInFlight(), 0);
}

TEST_F(PlayerTest, PickingUpAGiftShows500AboveTheTankWithoutScoring) {
    StartPlay();
    auto* gift = Battle()->GiftPrefab.Get();
    ASSERT_NE(gift, nullptr);
    // With no label in the scene beforehand, the single one found later must come from the pickup.
    ASSERT_TRUE(world.FindObjectsOfType<ScoreView>().empty());
    // Places the gift on the tank before switching it on, so the two overlap from its first active
    // frame.
    gift->transform().SetPosition(Tank()->transform().Position());
    gift->SetActive(true);
    Frames(2);
    EXPECT_FALSE(gift->activeSelf());
    // One more than the two starting lives shows that the gift took effect, while the score stays
    // 0 despite the 500 on the label.
    EXPECT_EQ(Tank()->Life, 3);
    EXPECT_EQ(ManagerController::Score(), 0);
    auto labels = world.FindObjectsOfType<ScoreView>();
    ASSERT_EQ(labels.size(), 1u);
    auto* text = labels[0]->gameObject().GetComponent<platform::TextMesh>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "500");
    EXPECT_NEAR(labels[0]->transform().Position().x, Tank()->transform().Position().x, 1e-4);
    EXPECT_GT(labels[0]->transform().Position().y, Tank()->transform().Position().y);
}

TEST_F(PlayerTest, ContactListKeepsTouchingObstaclesOnly) {
    StartPlay();
    Frames(2);
    bool steel = false;
    // Entries in the list can be empty, so each is tested before its tag is read.
    for (auto& c : Tank()->_collitions) steel |= c && c->gameObject().CompareTag("Stone");
    EXPECT_FALSE(steel);
    // The steel stands right above the start point but is not touched yet; driving up presses the
    // tank against it and puts it in the list.
    Tank()->Move(MoveDirection::Up);
    Seconds(0.3);
    for (auto& c : Tank()->_collitions) steel |= c && c->gameObject().CompareTag("Stone");
    EXPECT_TRUE(steel);
}

// The d-pad's highlight, on a bare d-pad with its four images.
class DPadTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        auto* pad = world.CreateObject("DPad");
        // The order of the names fixes the indexes that DpadDown takes: 0 up, 1 down, 2 left, 3
        // right. The images start hidden, so a lit one was lit by a press.
        for (const char* name : {"Up", "Down", "Left", "Right"}) {
            auto* image = world.CreateObject(name, &pad->transform());
            image->SetActive(false);
            images.push_back(image);
        }
        auto* control = pad->AddComponent<DPadControl>();
        for (auto* image : images) control->Directs.emplace_back(image);
        tank = world.CreateObject("Tank")->AddComponent<Player>();
    }
    std::vector<bool> Shown() {
        std::vector<bool> shown;
        for (auto* image : images) shown.push_back(image->activeSelf());
        return shown;
    }
    std::vector<platform::GameObject*> images;
    Player* tank = nullptr;
};

TEST_F(DPadTest, PressShowsOnlyThatDirectionAndReleaseHidesIt) {
    tank->DpadDown(2);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, false}));
    // No release comes in between: the second press itself must hide the first highlight.
    tank->DpadDown(0);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, false}));
    tank->DpadUp();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false}));
    // Releasing clears the highlight but keeps the direction pressed last.
    EXPECT_EQ(tank->CurrentDirection, MoveDirection::Up);
    EXPECT_TRUE(tank->moving);
}

TEST_F(DPadTest, ReleaseBeforeAnyPressAndUnknownDirectionsChangeNothing) {
    tank->DpadUp();
    // Only 0 to 3 have an image; 7 and -1 fall outside on either side and must light nothing.
    tank->DpadDown(7);
    tank->DpadDown(-1);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false}));
}

}  // namespace
