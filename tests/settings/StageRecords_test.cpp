// A stage's record: the stars' rules, a record that only improves, the median times' table, and
// the picker's tile showing what is stored.
#include "settings/StageRecords.h"

#include <gtest/gtest.h>

#include "frontend/ItemLevel.h"
#include "platform/GameObject.h"
#include "platform/ui/UI.h"
#include "settings/DataManager.h"
#include "support/GameFixture.h"

namespace testing_support {
namespace {

TEST(StageRecords, StarsFollowTheirThreeRules) {
    struct Case {
        bool won, lostALife;
        double seconds;
        std::optional<double> median;
        int stars;
    } cases[] = {
        {false, false, 30, 60.0, 0},         // a loss earns nothing
        {true, true, 30, 60.0, 1},           // won, a life lost
        {true, false, 90, 60.0, 2},          // no life lost, slower than the median
        {true, false, 60, 60.0, 3},          // within the median time
        {true, true, 20, 60.0, 1},           // quick, but a life was lost
        {true, false, 20, std::nullopt, 2},  // no median for the stage: the third star cannot be judged
    };
    for (auto& c : cases)
        EXPECT_EQ(stage_records::StarsFor(c.won, c.lostALife, c.seconds, c.median), c.stars)
            << c.won << " " << c.lostALife << " " << c.seconds;
}

class StageRecordsTest : public GameFixture {};

TEST_F(StageRecordsTest, ARecordOnlyImprovesAndEachPartOnItsOwn) {
    EXPECT_EQ(stage_records::Read(4).stars, 0);
    auto r = stage_records::Record(4, 1200, 1);
    EXPECT_EQ(r.best, 1200);
    EXPECT_EQ(r.stars, 1);
    r = stage_records::Record(4, 800, 3);  // fewer points, more stars
    EXPECT_EQ(r.best, 1200);
    EXPECT_EQ(r.stars, 3);
    r = stage_records::Record(4, 1500, 2);
    EXPECT_EQ(r.best, 1500);
    EXPECT_EQ(r.stars, 3);
    EXPECT_EQ(DataManager::GetInt("StageBest4"), 1500) << "in the settings store";
    EXPECT_EQ(DataManager::GetInt("StageStars4"), 3);
    EXPECT_EQ(stage_records::Read(5).best, 0) << "stages apart";
    DataManager::SetInt("StageStars6", 9);
    EXPECT_EQ(stage_records::Read(6).stars, 3) << "a damaged store reads within 0-3";
}

TEST(StageRecords, TheMedianTimesTable) {
    auto times = stage_records::ParseTimes(R"({"medianSeconds": {"1": 75.5, "2": 60, "x": 3, "101": 9, "3": -1}})");
    EXPECT_EQ(times, (std::map<int, double>{{1, 75.5}, {2, 60}}));
    EXPECT_TRUE(stage_records::ParseTimes("not json").empty());
}

TEST_F(StageRecordsTest, ThePickerTileShowsTheStarsAndTheBestScore) {
    stage_records::Record(2, 2300, 2);
    DataManager::SetMaxLevel(3);
    world.LoadSceneNow("State");
    Frames(1);
    auto tile = [&](int slot) { return world.Find("ItemLevel" + std::to_string(slot))->GetComponent<ItemLevel>(); };
    ASSERT_NE(tile(2), nullptr);
    ASSERT_TRUE(tile(2)->TxtStars && tile(2)->TxtBest);
    EXPECT_EQ(tile(2)->TxtStars->text, ItemLevel::StarsText(2));
    EXPECT_EQ(tile(2)->TxtBest->text, "2300");
    EXPECT_EQ(tile(1)->TxtStars->text, "") << "a stage never won shows no record";
    EXPECT_EQ(tile(1)->TxtBest->text, "");
    EXPECT_EQ(ItemLevel::StarsText(2), "<color=#ffd23f>\u2605\u2605</color><color=#5a5f66>\u2605</color>");
}

}  // namespace
}  // namespace testing_support
