// A won battle stores the stage's record: the points of this battle alone (not the score carried
// in from the stages before) and its stars, judged by the lives lost and the median time table.
#include <gtest/gtest.h>

#include "GamePopupFixture.h"
#include "platform/Resources.h"
#include "scenes/GameContent.h"
#include "settings/DataManager.h"
#include "settings/StageRecords.h"

namespace testing_support {
namespace {

class StageRecordTest : public PopupFixture {};

TEST_F(StageRecordTest, AWinStoresThePointsOfThisBattleAndItsStars) {
    struct Case {
        const char* times;  // the assets' median time table
        bool loseALife;
        int stars;
    } cases[] = {
        {R"({"medianSeconds": {"2": 1000}})", false, 3},
        {R"({"medianSeconds": {"2": 0.5}})", false, 2},
        {R"({"medianSeconds": {"2": 1000}})", true, 1},
        {"", false, 2},  // no table: the third star cannot be judged
    };
    for (auto& c : cases) {
        DataManager::Store().DeleteAll();
        world.Assets().Override(stage_records::kTimesResource, c.times);
        ManagerController::SetScore(500);  // carried over from the stages before
        Play(2);
        Seconds(1);
        // After the shield of the start of play has gone.
        if (c.loseALife) Seconds(5), scenes::HitPlayer(world), Seconds(1);
        ManagerController::SetScore(ManagerController::Score() + 700);
        Win();
        auto record = stage_records::Read(2);
        EXPECT_EQ(record.best, 700) << c.times;
        EXPECT_EQ(record.stars, c.stars) << c.times << " " << c.loseALife;
    }
}

TEST_F(StageRecordTest, ALossStoresNothing) {
    Play(2);
    ManagerController::SetScore(ManagerController::Score() + 700);
    Lose();
    EXPECT_EQ(stage_records::Read(2).stars, 0);
    EXPECT_EQ(stage_records::Read(2).best, 0);
}

}  // namespace
}  // namespace testing_support
