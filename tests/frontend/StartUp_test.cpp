// The once-per-process start-up (Context::Init) and the remote parameters: the order of the
// start-up, the fetch completing on another thread, every parameter into its setting with its
// fallback and conversion, and the reminders of the next start.
#include <gtest/gtest.h>

#include <ostream>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "frontend/RemoteConfigController.h"
#include "platform/ProcessStatics.h"
#include "platform/services/TestNotifications.h"
#include "platform/services/TestOsBridge.h"
#include "platform/services/TestRemoteConfig.h"
#include "platform/services/TestSocial.h"
#include "promotion/GetAppPromotion.h"
#include "settings/Context.h"
#include "settings/DataManager.h"
#include "settings/DeploymentConfig.h"
#include "settings/GameEnums.h"
#include "social/MessageManager.h"
#include "social/NotificationController.h"
#include "support/GameFixture.h"

namespace testing_support {
namespace {

// Calls Context::Init directly and follows what it sets in motion: a fetch request, the social SDK
// and the reminders. The fetch is completed by hand on another thread, and its values reach
// DataManager during the next frame of the main loop, which ends with "Completed Fetch Data" in
// the log. Tests must therefore run a frame after completing the fetch before they read settings.
// The reminders are planned during Init from the delays stored at that time, so a fetched change
// to them waits for the next start.
class StartUpTest : public GameFixture {
protected:
    StartUpTest() {
        world.SetService<platform::IOsBridge>(&os);
        world.SetService<platform::IRemoteConfig>(&remote);
        world.SetService<platform::ISocial>(&social);
        world.SetService<platform::INotifications>(&notifications);
        // Loaded in place of "State", whose opening runs the start-up itself; here the first Init
        // is the one the test makes.
        world.LoadSceneNow("GameScene");
    }
    // Runs the start-up, completes its fetch off the main loop, and lets the main loop take it.
    void StartAndFetch(std::map<std::string, std::string> values, bool succeeds = true) {
        remote.SetRemoteValues(std::move(values), succeeds);
        Context::Init(world);
        CompleteFetchOffTheMainLoop();
        Frames(1);
    }
    // Where the platform's client completes a fetch: on a thread of its own on the desktop; in the
    // browser, which has one thread, in the browser's callback between two frames.
    void CompleteFetchOffTheMainLoop() {
#ifdef __EMSCRIPTEN__
        remote.CompleteFetch();
#else
        // join waits for the thread to end, so its log lines are there and nothing runs beside the
        // test when this returns.
        std::thread([this] { remote.CompleteFetch(); }).join();
#endif
    }
    // Collects the due times in the order of scheduling, in seconds: "24:72:120" gives 86400,
    // 259200 and 432000.
    static std::vector<int64_t> Delays(const platform::TestNotifications& n) {
        std::vector<int64_t> d;
        for (auto& s : n.Scheduled()) d.push_back(s.dueAt);
        return d;
    }

    platform::TestOsBridge os;
    platform::TestRemoteConfig remote;
    platform::TestSocial social;
    platform::TestNotifications notifications;
    platform::LogCapture log;
};

TEST_F(StartUpTest, InitRunsOnceInItsOrder) {
    // Moves the clock off zero, so that a start time left at its initial value would not pass.
    clock.Advance(2.5);
    Frames(1);
    Context::Init(world);
    EXPECT_TRUE(Context::IsInit);
    EXPECT_FLOAT_EQ(Context::timeStartGame, static_cast<float>(world.time().realtimeSinceStartup));
    EXPECT_FLOAT_EQ(Context::timeStartAds, Context::timeStartGame);
    // The expiry is in seconds: a fetch younger than a minute may be reused.
    EXPECT_EQ(remote.FetchExpiries(), (std::vector<int64_t>{60}));
    EXPECT_EQ(social.Calls(), (std::vector<std::string>{"Initialize"})) << "not yet up: started, no report";
    ASSERT_FALSE(notifications.Calls().empty());
    // Cancelling comes first; done after the scheduling it would take the new reminders away as
    // well.
    EXPECT_EQ(notifications.Calls().front(), "CancelAll");
    EXPECT_EQ(Delays(notifications), (std::vector<int64_t>{24 * 3600, 72 * 3600, 120 * 3600}));
    for (auto& n : notifications.Scheduled()) {
        EXPECT_EQ(n.title, NotificationController::kTitle);
        EXPECT_EQ(n.iconName, "app_icon");
        // Any text of the list will do, since the test does not fix which one is picked.
        EXPECT_NE(std::find(MessageManager::message.begin(), MessageManager::message.end(), n.text),
                  MessageManager::message.end());
    }
    Context::Init(world);
    EXPECT_EQ(remote.FetchExpiries().size(), 1u);
    // One CancelAll and three schedules from the first Init make 4, so the second call added
    // nothing.
    EXPECT_EQ(notifications.Calls().size(), 4u);
}

TEST_F(StartUpTest, AnSdkAlreadyUpIsToldOfTheActivation) {
    // The SDK is brought up by the test itself, before Init sees it.
    social.Initialize(nullptr);
    social.CompleteInitialization();
    Context::Init(world);
    EXPECT_EQ(social.Count("ActivateApp"), 1);
    // This one call is the test's own, so Init reported the activation without initialising a
    // second time.
    EXPECT_EQ(social.Count("Initialize"), 1);
}

TEST_F(StartUpTest, RemoteValuesReachTheSettingsOnlyBackOnTheMainLoop) {
    remote.SetRemoteValues({{"show_ad_quit", "1"},
                            {"DelayFullBanner", "7"},
                            {"time_noti", "12:48"},
                            {"AdmobBanner", "b"},
                            {"AdmobFullBanner", "f"},
                            {"AdmobVideo", "v"},
                            {"PercentShowStart", "0.25"},
                            {"PercentShowCross", "0.5"}});
    Context::Init(world);
    // The client's own log lines may be written on that thread, but the settings must wait: this
    // helper runs no frame, which leaves a gap to check the store in.
    CompleteFetchOffTheMainLoop();
    EXPECT_TRUE(log.Contains("<color=green>Fetch Completed</color>"));
    EXPECT_TRUE(log.Contains("Active"));
    EXPECT_TRUE(log.Contains("Done"));
    EXPECT_FALSE(DataManager::ShowAdQuit()) << "nothing written off the main loop";
    EXPECT_FALSE(log.Contains("Completed Fetch Data"));
    Frames(1);
    EXPECT_TRUE(DataManager::ShowAdQuit());
    EXPECT_FLOAT_EQ(DataManager::DelayFullBanner(), 7);
    EXPECT_EQ(DataManager::TimeLocalNoti(), "12:48");
    EXPECT_EQ(DataManager::AdmobBanner(), "b");
    EXPECT_EQ(DataManager::AdmobFullBanner(), "f");
    EXPECT_EQ(DataManager::AdmobVideo(), "v");
    EXPECT_FLOAT_EQ(DataManager::PercentShowStart(), 0.25f);
    EXPECT_FLOAT_EQ(DataManager::PercentShowCross(), 0.5f);
    EXPECT_EQ(log.Count("Completed Fetch Data"), 1);
    // Further frames must not apply the same result again, so the count stays at 1.
    Frames(3);
    EXPECT_EQ(log.Count("Completed Fetch Data"), 1) << "once per fetch";
}

// stored is what the getter answers, storedInt the raw number behind it. Both are needed, because
// a written 0 and a missing entry read as false alike.
struct QuitFlagCase {
    const char* name;
    const char* remote;
    bool stored;
    int storedInt;  // what the store holds after (-1: nothing written)
};
void PrintTo(const QuitFlagCase& c, std::ostream* os) { *os << c.name; }

class StartUpQuitFlagTest : public StartUpTest, public ::testing::WithParamInterface<QuitFlagCase> {};

TEST_P(StartUpQuitFlagTest, ShowAdQuitIsTrueOnlyForOne) {
    StartAndFetch({{"show_ad_quit", GetParam().remote}});
    EXPECT_EQ(DataManager::ShowAdQuit(), GetParam().stored);
    // Asking with -1 as the default makes an unwritten setting visible.
    EXPECT_EQ(DataManager::GetInt("ShowAdQuit", -1), GetParam().storedInt);
}

// "2" is a valid number but not 1, so 0 is written over the setting; "yes" is no number and writes
// nothing.
INSTANTIATE_TEST_SUITE_P(Values, StartUpQuitFlagTest,
                         ::testing::Values(QuitFlagCase{"One", "1", true, 1}, QuitFlagCase{"Two", "2", false, 0},
                                           QuitFlagCase{"Zero", "0", false, 0},
                                           // No number: the stored value (here none) is kept.
                                           QuitFlagCase{"Text", "yes", false, -1},
                                           // A 64-bit value is truncated to 32 bits: 2^32 + 1 reads 1.
                                           QuitFlagCase{"TruncatedTo32Bits", "4294967297", true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// serviceSet false takes the remote service away altogether, in which case succeeds has no effect.
struct FallbackCase {
    const char* name;
    bool serviceSet;
    bool succeeds;
};
void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.name; }

class StartUpFallbackTest : public StartUpTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(StartUpFallbackTest, WithoutRemoteValuesTheFallbacksAreStored) {
    // These three are given values that differ from the fallbacks, so an overwritten setting can
    // be told from an untouched one: true must become false, and "1:2" must become "24:72:120".
    DataManager::SetAppPromotionData("[]");
    DataManager::SetShowAdQuit(true);
    DataManager::SetTimeLocalNoti("1:2");
    if (!GetParam().serviceSet) {
        world.SetService<platform::IRemoteConfig>(nullptr);
        // There is no service to complete a fetch on, so Init and one frame are the whole path.
        Context::Init(world);
        Frames(1);
    } else {
        StartAndFetch({}, GetParam().succeeds);
    }
    // Activation needs both a service and a fetch that succeeded, even one that brought no values.
    EXPECT_EQ(log.Contains("Active"), GetParam().serviceSet && GetParam().succeeds);
    // Logged in all three cases: storing the fallbacks counts as completing too.
    EXPECT_TRUE(log.Contains("Completed Fetch Data"));
    EXPECT_FALSE(DataManager::ShowAdQuit());
    EXPECT_EQ(DataManager::TimeLocalNoti(), "24:72:120");
    EXPECT_FLOAT_EQ(DataManager::DelayFullBanner(), 5);
    EXPECT_FLOAT_EQ(DataManager::PercentShowStart(), 0);
    EXPECT_FLOAT_EQ(DataManager::PercentShowCross(), 0);
    EXPECT_EQ(DataManager::AdmobBanner(), DeploymentConfig::FETCH_FALLBACK_ADMOB_BANNER);
    EXPECT_EQ(DataManager::AdmobFullBanner(), DeploymentConfig::FETCH_FALLBACK_ADMOB_FULL_BANNER);
    EXPECT_EQ(DataManager::AdmobVideo(), DeploymentConfig::FETCH_FALLBACK_ADMOB_VIDEO);
    // The promotion list has no fallback, so a missing parameter leaves the cached list in place.
    EXPECT_EQ(DataManager::AppPromotionData(), "[]") << "left untouched";
}

INSTANTIATE_TEST_SUITE_P(Cases, StartUpFallbackTest,
                         ::testing::Values(FallbackCase{"FailedFetch", true, false},
                                           FallbackCase{"NothingConfigured", true, true},
                                           FallbackCase{"NoService", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUpTest, AFailedFetchAnswersWithWhatAnEarlierRunActivated) {
    // Stands for values activated by an earlier run. The 9 differs from the 1 of the failed fetch
    // and from the fallback of 5, so the result shows its source.
    remote.SetActiveValues({{"DelayFullBanner", "9"}});
    StartAndFetch({{"DelayFullBanner", "1"}}, false);
    EXPECT_FLOAT_EQ(DataManager::DelayFullBanner(), 9);
}

TEST_F(StartUpTest, NewReminderDelaysTakeEffectAtTheNextStart) {
    StartAndFetch({{"time_noti", "12:48"}});
    EXPECT_EQ(Delays(notifications).size(), 3u) << "this start used the stored delays";
    // The next process.
    platform::ProcessStatics::Reset("Context::");
    platform::TestNotifications next;
    world.SetService<platform::INotifications>(&next);
    // A reminder left over from before, which the start-up has to remove.
    next.Schedule(7, "old", "old", 10, "");
    Context::Init(world);
    // Index 0 is the Schedule made just above by the test, so the first call of Init is at 1.
    EXPECT_EQ(next.Calls()[1], "CancelAll");
    // 12 and 48 hours, 43200 and 172800 seconds; the old reminder due at 10 is gone.
    EXPECT_EQ(Delays(next), (std::vector<int64_t>{12 * 3600, 48 * 3600}));
}

TEST_F(StartUpTest, APromotionListReplacesTheCachedOneAndIsConvertedAtOnce) {
    DataManager::SetAppPromotionData(R"([{"id":"old","name":"Old","link":"l","image":"i","package":"p","score":1}])");
    Context::Init(world);
    // The fetch is still pending here, so this single entry can only come from the cached text.
    ASSERT_EQ(GetAppPromotion::Instance(world).listAppData.size(), 1u) << "from the cache at start-up";
    // The score is a string in the first entry and a number in the second, and both entries must
    // survive the conversion.
    const std::string list =
        R"([{"id":"a","name":"A","link":"https://x/a","image":"ftp://no","package":"pa","score":"3"},)"
        R"({"id":"b","name":"B","link":"https://x/b","image":"ftp://no","package":"pb","score":2}])";
    // Set after Init but before the completion, which is when the service hands its values over.
    remote.SetRemoteValues({{"AppPromotion", list}});
    CompleteFetchOffTheMainLoop();
    Frames(1);
    EXPECT_EQ(DataManager::AppPromotionData(), list);
    auto& apps = GetAppPromotion::Instance(world).listAppData;
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0].id, "a");
    // Together with the id of the first entry this shows that the order of the list is kept and
    // that the old entry is replaced, not added to.
    EXPECT_EQ(apps[1].score, 2);
}

struct DelaysCase {
    const char* name;
    const char* text;
    std::vector<int> hours;
};
void PrintTo(const DelaysCase& c, std::ostream* os) { *os << c.name; }

// Needs no world, because ParseDelays works on the text alone.
class ReminderDelaysTest : public ::testing::TestWithParam<DelaysCase> {};

TEST_P(ReminderDelaysTest, OnlyWholeNumbersOfHoursAreScheduled) {
    // Skipped pieces are logged. The switch applies to the whole process, so it is turned back on
    // below for the tests that follow.
    platform::SetLogToStderr(false);
    EXPECT_EQ(NotificationController::ParseDelays(GetParam().text), GetParam().hours);
    platform::SetLogToStderr(true);
}

// The text is split at the colons and each piece judged by itself, so a bad one drops out and its
// neighbours stay: "-3:4" gives 4. A space spoils its piece, which leaves nothing of " 7:8 ".
// 99999999999 does not fit an int and is skipped instead of being cut down, while 0 is a valid
// delay.
INSTANTIATE_TEST_SUITE_P(Pieces, ReminderDelaysTest,
                         ::testing::Values(DelaysCase{"Default", "24:72:120", {24, 72, 120}},
                                           DelaysCase{"Two", "12:48", {12, 48}}, DelaysCase{"Empty", "", {}},
                                           DelaysCase{"EmptyPiece", "12::48", {12, 48}},
                                           DelaysCase{"Letters", "abc:5", {5}}, DelaysCase{"Fraction", "1.5:2", {2}},
                                           DelaysCase{"Negative", "-3:4", {4}},
                                           DelaysCase{"Overflow", "99999999999:6", {6}},
                                           DelaysCase{"Spaces", " 7:8 ", {}}, DelaysCase{"Zero", "0", {0}},
                                           DelaysCase{"TrailingColon", "9:", {9}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUpTest, SkippedPiecesLeaveTheOthersScheduledWithALogLine) {
    DataManager::SetTimeLocalNoti("abc:6:1.5");
    Context::Init(world);
    // Of the three pieces only "6" is a whole number, so one reminder remains, due at 21600
    // seconds.
    EXPECT_EQ(Delays(notifications), (std::vector<int64_t>{6 * 3600}));
    // The line quotes the piece as it was written, one line per skipped piece, so the faulty part
    // of the setting can be found from the log.
    EXPECT_EQ(log.Count("Reminder delay skipped, not a whole number of hours: \"abc\""), 1);
    EXPECT_EQ(log.Count("Reminder delay skipped, not a whole number of hours: \"1.5\""), 1);
}

}  // namespace
}  // namespace testing_support
