// The game's process-wide statics: each registers its reset where it is declared, and the
// harness's reset (scenes::ResetGameStatics) leaves none of them holding what a run put there.
// Checked while the run's objects still live, since a Ref to a destroyed object reads as none
// whether or not it was reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdController.h"
#include "battle/ManagerController.h"
#include "frontend/ConfirmPopup.h"
#include "platform/ProcessStatics.h"
#include "platform/World.h"
#include "scenes/GameContent.h"
#include "settings/Context.h"
#include "support/GameFixture.h"

namespace {

class GameStaticsTest : public testing_support::GameFixture {};

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(GameStaticsTest, EveryStaticARunSetsIsBackAfterTheReset) {
    world.LoadScene("State");
    Frames(30);
    ConfirmPopup::Notice(world, "Notice", "A message", "", nullptr);
    Frames(2);
    LoadStage(1);
    StartPlay();
    Frames(30);
    Context::callBackVideo = [] {};
    AdController::Instance(world);

    const auto touched = platform::ProcessStatics::Survivors();
    for (const char* name : {"ManagerController::Instance", "EnemyManager::Instance", "SoundController::Intance",
                             "Pool::isCreate", "Context::currentLevel", "Context::callBackVideo", "DataManager::_store",
                             "AdNotice::_handler", "AdController::_instance"})
        EXPECT_TRUE(Has(touched, name)) << name << " was expected to be set by the run";

    scenes::ResetGameStatics();
    EXPECT_EQ(platform::ProcessStatics::Survivors(), std::vector<std::string>{});
    EXPECT_EQ(ManagerController::Instance.Get(), nullptr);
    EXPECT_EQ(Context::currentLevel, 0);
}

TEST_F(GameStaticsTest, EveryClassWithStaticsIsRegistered) {
    const auto names = platform::ProcessStatics::Names();
    for (const char* name :
         {"ManagerController::Instance", "ManagerController::_score",    "ManagerController::CanshowAds",
          "ManagerController::NumRow",   "ManagerController::NumCol",    "Pool::isCreate",
          "DPadControl::Instance",       "SoundController::Intance",     "ConfirmPopup::_instance",
          "ConfirmPopup::onShown",       "BasePopup::StackPopup",        "Context::IsInit",
          "Context::timeStartGame",      "Context::timeStartAds",        "Context::currentLevel",
          "Context::callBackVideo",      "DataManager::_store",          "AdNotice::_handler",
          "GetAppPromotion::_instance",  "FacebookController::Instance", "EnemyManager::Instance",
          "MoreGame::Instance"})
        EXPECT_TRUE(Has(names, name)) << name;
}

}  // namespace
