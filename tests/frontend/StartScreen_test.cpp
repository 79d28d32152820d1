// The start screen over the picker: the first opening of a process and the later ones, the
// banner sequence and its promotion roll, Start, the quit confirmation, and the state menu.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "frontend/BasePopup.h"
#include "frontend/ConfirmPopup.h"
#include "frontend/StartScreenController.h"
#include "frontend/StateMenu.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ProcessStatics.h"
#include "platform/services/TestNotifications.h"
#include "platform/services/TestOsBridge.h"
#include "platform/services/TestRemoteConfig.h"
#include "platform/services/TestSocial.h"
#include "platform/ui/UI.h"
#include "settings/Context.h"
#include "settings/DataManager.h"
#include "support/GameFixture.h"

namespace testing_support {
namespace {

// Opens the "State" scene on test versions of the OS bridge, remote configuration, social and
// notification services, then taps or presses keys and reads the result from those services, the
// log, the settings and the scene's objects. Whether an opening is the first depends on
// process-wide state in Context, not on the scene, so a second OpenState in one test is a later
// opening. NewProcess clears that state and keeps the stored settings, which is how a test plays
// several runs of the game. The log gathers lines from the start of the test until it is cleared.
class StartScreenTest : public GameFixture {
protected:
    StartScreenTest() {
        world.SetService<platform::IOsBridge>(&os);
        world.SetService<platform::IRemoteConfig>(&remote);
        world.SetService<platform::ISocial>(&social);
        world.SetService<platform::INotifications>(&notifications);
    }
    void OpenState() {
        world.LoadSceneNow("State");
        Frames(1);
    }
    StartScreenController* Screen() const { return world.FindObjectOfType<StartScreenController>(); }
    // Looks at the whole chain of parents: a button that is itself active under a hidden panel
    // counts as not shown, and so does a name that is not found.
    bool Shown(const char* name) const {
        auto* o = world.Find(name);
        return o && o->activeInHierarchy();
    }
    void Press(platform::Key key) {
        world.InputState().QueueKey(key, true);
        Frames(1);
        world.InputState().QueueKey(key, false);
        Frames(1);
    }
    // A new process on the same settings store: the process-wide state starts over.
    void NewProcess() {
        // Resets by prefix, so Context::IsInit goes back while the DataManager settings are left
        // alone. The popup stack is reset as well, so no entry of the previous run remains.
        platform::ProcessStatics::Reset("Context::");
        platform::ProcessStatics::Reset("BasePopup::");
    }

    platform::TestOsBridge os;
    platform::TestRemoteConfig remote;
    platform::TestSocial social;
    platform::TestNotifications notifications;
    platform::LogCapture log;
};

TEST_F(StartScreenTest, CreationSetsFrameRateScreenSleepAndTimeScale) {
    // A battle may leave the time stopped; 0 is set here so that the 1 below can only come from
    // opening the scene.
    world.SetTimeScale(0);
    OpenState();
    EXPECT_EQ(os.Count("SetTargetFrameRate 300"), 1);
    EXPECT_EQ(os.Count("SetScreenSleep 0"), 1);
    EXPECT_EQ(world.TimeScale(), 1);
}

TEST_F(StartScreenTest, FirstRunKeepsTheOverlayAndLogsFirstTimePlayAfterThreeTenthsOfRealTime) {
    OpenState();
    ASSERT_NE(Screen(), nullptr);
    EXPECT_TRUE(Screen()->IsOverlayShown());
    EXPECT_TRUE(Context::IsInit);
    // The test service holds a fetch back until CompleteFetch is called, so it is still pending
    // here.
    EXPECT_EQ(remote.PendingFetches(), 1);
    // Real time runs on while the game time stands still.
    world.SetTimeScale(0);
    // 0.25 s is short of the 0.3 s delay, and the further 0.1 s brings the sum to 0.35 s, just
    // past it.
    Seconds(0.25);
    EXPECT_FALSE(log.Contains("First Time Play"));
    Seconds(0.1);
    EXPECT_EQ(log.Count("First Time Play"), 1);
    EXPECT_TRUE(log.Contains("Show Banner"));
    // Clearing this flag sends later runs down the path with the promotion roll.
    EXPECT_FALSE(DataManager::IsFirstTimePlay());
    EXPECT_FALSE(Shown("panelPromotion"));
    EXPECT_TRUE(Screen()->IsOverlayShown());
}

// Chances of 0 and 1 take the luck out of the roll, so the result is certain.
struct RollCase {
    const char* name;
    float percentStart, percentCross;
    bool panelShown;
};
void PrintTo(const RollCase& c, std::ostream* os) { *os << c.name; }

class StartScreenRollTest : public StartScreenTest, public ::testing::WithParamInterface<RollCase> {};

TEST_P(StartScreenRollTest, LaterRunsRollForThePromotionPanel) {
    // Set by hand, or the first of the three runs would take the first-time path and not roll.
    DataManager::SetIsFirstTimePlay(false);
    DataManager::SetPercentShowStart(GetParam().percentStart);
    DataManager::SetPercentShowCross(GetParam().percentCross);
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // Without the reset, the second and third rounds would be later openings of the same
        // process, which skip the overlay.
        NewProcess();
        OpenState();
        // Past the 0.3 s delay after which the sequence acts, so a hidden panel means a lost roll
        // and not one still to come.
        Seconds(0.4);
        EXPECT_FALSE(log.Contains("First Time Play"));
        EXPECT_EQ(Shown("panelPromotion"), GetParam().panelShown);
    }
}

// Both chances must succeed: with only one of them at 1 the panel stays hidden.
INSTANTIATE_TEST_SUITE_P(Chances, StartScreenRollTest,
                         ::testing::Values(RollCase{"Defaults", 0, 0, false}, RollCase{"Always", 1, 1, true},
                                           RollCase{"StartOnly", 1, 0, false}, RollCase{"CrossOnly", 0, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartScreenTest, StartHidesTheOverlayByButtonAndByKey) {
    OpenState();
    ASSERT_TRUE(Tap("buttonStart"));
    EXPECT_FALSE(Screen()->IsOverlayShown());
    // Brings the overlay back in the same scene, so that the key can be tried after the tap.
    Screen()->SetActive();
    EXPECT_TRUE(Screen()->IsOverlayShown());
    Press(platform::Key::Enter);
    EXPECT_FALSE(Screen()->IsOverlayShown());
    // The picker's corner button brings the title back.
    ASSERT_TRUE(Tap("buttonTitle"));
    EXPECT_TRUE(Screen()->IsOverlayShown());
}

TEST_F(StartScreenTest, ComingBackFromABattleSkipsTheOverlayAndTheStartUp) {
    OpenState();
    // Lets the first opening's delayed sequence finish, so that none of its lines can arrive after
    // the log is cleared below.
    Seconds(0.5);
    ASSERT_EQ(remote.PendingFetches(), 1);
    // Completed now, so that whatever the fetch sets off is already in the counts taken below.
    ASSERT_TRUE(remote.CompleteFetch());
    Frames(1);
    // The comparisons at the end use these counts, so calls made by the first opening do not
    // matter, only new ones.
    auto reminderCalls = notifications.Calls().size();
    auto socialCalls = social.Calls().size();
    ASSERT_TRUE(Tap("buttonStart"));
    ASSERT_TRUE(Tap("ItemLevel1"));
    Frames(2);
    ASSERT_EQ(world.ActiveScene(), "GameScene");
    // The first opening logged both texts looked for below; clearing ties the checks to the second
    // opening.
    log.Clear();
    world.LoadSceneNow("State");
    Frames(1);
    EXPECT_FALSE(Screen()->IsOverlayShown()) << "the picker shows at once";
    EXPECT_TRUE(log.Contains("Show Banner"));
    Seconds(0.5);
    EXPECT_FALSE(log.Contains("First Time Play"));
    // The service keeps one expiry per requested fetch, so the size is the number of fetches.
    EXPECT_EQ(remote.FetchExpiries().size(), 1u) << "no second fetch";
    EXPECT_EQ(notifications.Calls().size(), reminderCalls) << "no new reminders";
    EXPECT_EQ(social.Calls().size(), socialCalls);
}

TEST_F(StartScreenTest, BackKeyAsksToQuitWithTheGamesTexts) {
    OpenState();
    ASSERT_TRUE(Tap("buttonStart"));  // the picker is visible: the back key asks all the same
    Press(platform::Key::Escape);
    auto* popup = world.FindObjectOfType<ConfirmPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->textTitle->text, "QUIT GAME");
    EXPECT_EQ(popup->textMessage->text, "Are you sure you want to exit this game?");
    EXPECT_EQ(popup->ShownCaptions(), (std::vector<std::string>{"YES", "NO"}));
    EXPECT_TRUE(Shown("buttonClose"));
    // Twice: still one popup, one stack entry.
    Press(platform::Key::Escape);
    EXPECT_EQ(world.FindObjectsOfType<ConfirmPopup>(true).size(), 1u);
    EXPECT_EQ(BasePopup::StackPopup.size(), 1u);
    // The quit button asks the same.
    ASSERT_TRUE(Tap("buttonNo"));
    Screen()->SetActive();
    ASSERT_TRUE(Tap("buttonQuit"));
    EXPECT_TRUE(Shown("buttonYes"));
}

// answer is the name of the button to tap, and showAdQuit is written to the store as a raw number.
struct QuitCase {
    const char* name;
    const char* answer;
    int showAdQuit;
    bool quits;
};
void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

class StartScreenQuitTest : public StartScreenTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(StartScreenQuitTest, OnlyYesQuits) {
    // Written under the setting's own key before the scene opens, as an earlier run would have
    // left it.
    DataManager::SetInt("ShowAdQuit", GetParam().showAdQuit);
    OpenState();
    Press(platform::Key::Escape);
    ASSERT_TRUE(Tap(GetParam().answer));
    Frames(1);
    EXPECT_EQ(os.QuitRequested(), GetParam().quits);
    // Start was not tapped, so the overlay must still be there whatever the answer was.
    EXPECT_TRUE(Screen()->IsOverlayShown()) << "nothing else changed";
    EXPECT_EQ(world.ActiveScene(), "State");
}

INSTANTIATE_TEST_SUITE_P(Answers, StartScreenQuitTest,
                         ::testing::Values(QuitCase{"YesWithoutAd", "buttonYes", 0, true},
                                           // No interstitial can show on the desktop: quitting goes on at once.
                                           QuitCase{"YesThroughTheInterstitial", "buttonYes", 1, true},
                                           QuitCase{"No", "buttonNo", 0, false},
                                           QuitCase{"Close", "buttonClose", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartScreenTest, SoundIconFollowsTheStoredSwitchAndFlipsWithEachTap) {
    DataManager::SetInt("OnSound", 1);
    OpenState();
    auto* icon = world.Find("ButtonSound")->GetComponent<platform::Image>();
    // The sprite names run opposite to the stored number: 1 goes with btn_sound_off and 0 with
    // btn_sound_on.
    EXPECT_EQ(icon->sprite, "btn_sound_off");
    ASSERT_TRUE(Tap("ButtonSound"));
    EXPECT_EQ(icon->sprite, "btn_sound_on");
    // The default of -1 tells a stored 0 from a setting that was never written.
    EXPECT_EQ(DataManager::GetInt("OnSound", -1), 0);
    ASSERT_TRUE(Tap("ButtonSound"));
    EXPECT_EQ(icon->sprite, "btn_sound_off");
    EXPECT_EQ(DataManager::GetInt("OnSound", -1), 1);
}

TEST_F(StartScreenTest, RateOpensTheStorePageOfTheGamesOwnPackage) {
    OpenState();
    // The start screen lies over the picker and its menu, so it has to go before the button can be
    // tapped.
    ASSERT_TRUE(Tap("buttonStart"));
    ASSERT_TRUE(Tap("ButtonRate"));
    // Comparing the whole list also shows that no other page was opened.
    EXPECT_EQ(os.OpenedUrls(),
              (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.ironmoor.test"}));
}

TEST_F(StartScreenTest, ShareButtonIsHiddenOffThePhoneAndSharesTheStorePageOnIt) {
    OpenState();
    EXPECT_FALSE(Shown("ButtonShare"));
    // Makes the next opening a first one, so the overlay returns and buttonStart can be tapped
    // again.
    NewProcess();
    // Set between the two openings, so the second scene is built as on the phone.
    os.script.android = true;
    OpenState();
    ASSERT_TRUE(Tap("buttonStart"));
    ASSERT_TRUE(Tap("ButtonShare"));
    EXPECT_EQ(os.Count("Share Velbrand|https://play.google.com/store/apps/details?id=com.ironmoor.test"), 1);
}

TEST_F(StartScreenTest, HomeMenuPlayLoadsState) {
    LoadStage(1);
    // The component is put on an object made here and its handler called directly. Starting from a
    // stage means that arriving in "State" is a real change of scene.
    auto* object = world.CreateObject("HomeMenu");
    object->AddComponent<HomeMenu>()->ButtonPlayClick();
    Frames(1);
    EXPECT_EQ(world.ActiveScene(), "State");
}

}  // namespace
}  // namespace testing_support
