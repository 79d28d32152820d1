// The boost panel through the real battle scene: draws paid by rewarded videos on a scripted
// network, the arrow run, the draw count and its label, and the gifts applied when play begins.
#include "battle/PanelBoost.h"

#include <gtest/gtest.h>

#include <set>

#include "ads/AdFixture.h"
#include "battle/ItemBoost.h"
#include "battle/ManagerController.h"
#include "combat/Player.h"
#include "platform/GameObject.h"
#include "platform/ui/UI.h"
#include "settings/DataManager.h"

namespace testing_support {
namespace {

// Drives the boost panel inside a loaded stage 1 by tapping its buttons and stepping frames. A
// case calls Open first, because the label and button helpers use Panel() without a null check. A
// paid draw then runs from a tap, through admob.Deliver, which plays the video out, to the frame
// that brings its outcome, and WaitForDraw lets the arrow finish. Cases about the draw rules alone
// skip the video and start IERandom or RandomItem directly. Winnings are read from the panel's Won
// and the battle's ListItemBoost, which is emptied when play starts.
class PanelBoostTest : public AdFixture {
protected:
    // Stage 1 with a rewarded video ready on AdMob and the panel started.
    void Open() {
        LoadStage(1);
        Google().RequestRewardBasedVideo();
        admob.Deliver();
        Frames(1);
        ASSERT_NE(Panel(), nullptr);
    }
    // Looked up afresh on each call, so after another LoadStage it gives the new battle's panel
    // and not a stale pointer.
    PanelBoost* Panel() const {
        auto* battle = Battle();
        auto* panel = battle ? battle->panelBoost.Get() : nullptr;
        return panel ? panel->GetComponent<PanelBoost>() : nullptr;
    }
    std::string Label() const { return Panel()->textCount->text; }
    bool RandomAvailable() const { return Panel()->buttonRandom->interactable; }
    // Taps the draw button and plays its video to the end; true when a draw began.
    bool DrawByVideo() {
        if (!Tap("buttonRandom")) return false;
        admob.Deliver();  // the video runs to its end and closes
        Frames(1);        // the outcome arrives at the end of the frame
        return Panel()->IsDrawing();
    }
    // Has to return void, since ASSERT_TRUE leaves with a plain return. It also passes when no
    // draw is running, which the MaxBoostTest loop relies on.
    void WaitForDraw() {
        ASSERT_TRUE(RunUntil([&] { return !Panel()->IsDrawing(); }, 3));
    }
};

TEST_F(PanelBoostTest, TwoDrawsReadOneThenZeroWinTwoDifferentItemsAndBothApplyWhenTheDoorsOpen) {
    Open();
    EXPECT_EQ(Label(), "(2/2)");
    EXPECT_TRUE(RandomAvailable());

    ASSERT_TRUE(DrawByVideo());
    EXPECT_EQ(Label(), "(1/2)") << "as soon as the reward arrives, before the arrow stops";
    EXPECT_FALSE(RandomAvailable());
    EXPECT_FALSE(Panel()->buttonStart->interactable);
    WaitForDraw();
    EXPECT_TRUE(RandomAvailable());

    admob.Deliver();  // the next video has loaded
    ASSERT_TRUE(DrawByVideo());
    EXPECT_EQ(Label(), "(0/2)");
    WaitForDraw();
    EXPECT_FALSE(RandomAvailable()) << "no draw left";
    EXPECT_FALSE(Tap("buttonRandom"));

    // The kinds are copied here because they choose the checks made after StartPlay.
    const std::vector<int> won = Panel()->Won;
    ASSERT_EQ(won.size(), 2u);
    EXPECT_NE(won[0], won[1]);
    EXPECT_EQ(Battle()->ListItemBoost, won);
    int marked = 0;
    for (auto& item : Panel()->itemBoost) marked += item->IsWon() && item->itemCheck->activeSelf();
    EXPECT_EQ(marked, 2);

    StartPlay();
    EXPECT_TRUE(Battle()->ListItemBoost.empty());
    Player* tank = Tank();
    // Which two kinds come up may vary, so each has its own check against a tank without boosts,
    // which has Life 2 and Level 1: kind 0 makes Life 3.
    for (int kind : won) {
        switch (kind) {
            case 0: EXPECT_EQ(tank->Life, 3); break;
            case 1: EXPECT_GE(tank->Level, 2); break;
            case 2: EXPECT_TRUE(tank->IsInvoking("UnableRock")); break;
            case 3: EXPECT_TRUE(tank->HasGun); break;
            case 4: EXPECT_TRUE(tank->IsProtecting); break;
            default: ADD_FAILURE() << "unexpected boost kind " << kind;
        }
    }
}

TEST_F(PanelBoostTest, TenMovesOnAFreshPanelVisitEveryItemTwiceAndWinTheLastThenGoOnFromThere) {
    Open();
    auto* panel = Panel();
    ASSERT_EQ(panel->itemBoost.size(), 5u);
    std::vector<ItemBoost*> visited;
    panel->count = 1;
    // Starting the coroutine directly fixes the number of moves at ten, so the item it stops on is
    // known.
    panel->StartCoroutine(panel->IERandom(10));
    for (int step = 0; step < 10; ++step) {
        ASSERT_TRUE(RunUntil([&] { return panel->indexItem == step + 1; }, 1));
        // The arrow is moved by giving it a new parent, so its parent is the item it points at.
        visited.push_back(panel->arrow->transform().Parent()->gameObject().GetComponent<ItemBoost>());
    }
    for (int i = 0; i < 10; ++i) EXPECT_EQ(visited[i], panel->itemBoost[i % 5].Get()) << "move " << i;
    WaitForDraw();
    EXPECT_TRUE(panel->itemBoost[4]->IsWon());
    // The won item leaves listItemBoost, the pool for later draws, while itemBoost keeps all five.
    EXPECT_EQ(panel->listItemBoost.size(), 4u);

    panel->count = 1;
    panel->StartCoroutine(panel->IERandom(1));
    // indexItem carries on between draws: it stood at 10, and one move makes it 11. That move
    // picks 10 % 4 = 2; item 4 was the one removed, so index 2 is the same item in both lists.
    ASSERT_TRUE(RunUntil([&] { return panel->indexItem == 11; }, 1));
    EXPECT_EQ(panel->arrow->transform().Parent()->gameObject().GetComponent<ItemBoost>(), panel->itemBoost[2].Get())
        << "10 mod 4 of the four left";
}

TEST_F(PanelBoostTest, NoDrawHappensWithoutAFullyWatchedVideo) {
    Open();
    admob.script.rewardedOutcome = platform::AdShowResult::Skipped;
    EXPECT_FALSE(DrawByVideo());
    EXPECT_EQ(Label(), "(2/2)");
    // DrawByVideo is also false when the tap fails; this line proves the video was shown and cut
    // short.
    EXPECT_TRUE(log.Contains("NOtice: you have to watch until ending video"));
    EXPECT_TRUE(Panel()->Won.empty());
}

struct MaxCase {
    const char* name;
    int maxBoost;
    const char* label;
    bool firstDraw;
    int draws;  // draws that can happen in all
};

class MaxBoostTest : public PanelBoostTest, public ::testing::WithParamInterface<MaxCase> {};

TEST_P(MaxBoostTest, TheDrawButtonIsOfferedOnlyWhileADrawCanHappenAndNothingIsWonTwice) {
    // Set before Open so that the panel starts with this limit.
    DataManager::SetMAX_BOOST(GetParam().maxBoost);
    Open();
    EXPECT_EQ(Label(), GetParam().label);
    EXPECT_EQ(RandomAvailable(), GetParam().firstDraw);
    int draws = 0;
    // Eight calls exceed both the five items and the limit of 7, so the last ones must start
    // nothing.
    for (int i = 0; i < 8; ++i) {
        // The reward itself, as a network would deliver it (also when no draw is offered).
        Panel()->RandomItem();
        if (Panel()->IsDrawing()) ++draws;
        WaitForDraw();
    }
    EXPECT_EQ(draws, GetParam().draws);
    std::set<int> distinct(Panel()->Won.begin(), Panel()->Won.end());
    EXPECT_EQ(distinct.size(), Panel()->Won.size());
    EXPECT_FALSE(RandomAvailable());
    EXPECT_TRUE(Panel()->buttonStart->interactable);
}

INSTANTIATE_TEST_SUITE_P(Settings, MaxBoostTest,
                         ::testing::Values(MaxCase{"Zero", 0, "(0/0)", false, 0},
                                           MaxCase{"Negative", -3, "(0/0)", false, 0},
                                           MaxCase{"MoreThanTheItems", 7, "(7/7)", true, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelBoostTest, AVideoThatEndsAfterTheBattleWasLeftDrawsNothing) {
    Open();
    ASSERT_TRUE(Tap("buttonRandom"));
    LoadStage(1);  // the player left (and came back) while the video ran
    Frames(1);
    admob.Deliver();
    Frames(2);
    // Shows that the late outcome did arrive, so the checks below don't pass merely because
    // nothing happened.
    EXPECT_TRUE(log.Contains("End of video"));
    EXPECT_EQ(Label(), "(2/2)") << "the new panel is untouched";
    EXPECT_FALSE(Panel()->IsDrawing());
    EXPECT_TRUE(Battle()->ListItemBoost.empty());
}

TEST_F(PanelBoostTest, StartWithoutADrawStartsTheLevelWithNoBoost) {
    Open();
    StartPlay();
    EXPECT_FALSE(Battle()->panelBoost->activeSelf());
    EXPECT_EQ(Tank()->Life, 2);
    EXPECT_EQ(Tank()->Level, 1);
    EXPECT_TRUE(Panel()->Won.empty());
}

}  // namespace
}  // namespace testing_support
