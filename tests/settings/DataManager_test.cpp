// The settings store's facade: every key and default on a fresh store, the inverted first-play
// flag, the strict ShowAdQuit, and values on disk even when the app is killed right after writing.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/Prefs.h"
#include "settings/DataManager.h"
#include "settings/GameConst.h"
#include "settings/GameEnums.h"

namespace {

// DataManager is used through static calls on a plain pointer, so the fixture owns the store and
// lends it out. Each test gets a new in-memory store, and no value carries over to the next.
class DataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = platform::Prefs::OpenInMemory();
        DataManager::SetStore(store.get());
    }
    // TearDown runs before the fixture's members are destroyed, so the pointer is cleared while
    // the store still exists.
    void TearDown() override { DataManager::SetStore(nullptr); }
    std::unique_ptr<platform::Prefs> store;
};

// Getters must supply defaults without saving them.
TEST_F(DataManagerTest, FreshStoreReadsEveryDefaultAndWritesNothing) {
    EXPECT_EQ(DataManager::MaxLevel(), 1);
    EXPECT_TRUE(DataManager::IsFirstTimePlay());
    EXPECT_FALSE(DataManager::ShowAdQuit());
    EXPECT_EQ(DataManager::TimeLocalNoti(), "24:72:120");
    EXPECT_FLOAT_EQ(DataManager::DelayFullBanner(), 5);
    EXPECT_FLOAT_EQ(DataManager::PercentShowStart(), 0);
    EXPECT_FLOAT_EQ(DataManager::PercentShowCross(), 0);
    EXPECT_EQ(DataManager::MAX_BOOST(), 2);
    EXPECT_EQ(DataManager::ShowAd(), 1);
    EXPECT_EQ(DataManager::CheckShowAd(), 1);
    EXPECT_EQ(DataManager::AdChildren(), 1);
    EXPECT_EQ(DataManager::ShowCross(), 0);
    EXPECT_EQ(DataManager::AppPromotionData(), "");
    EXPECT_EQ(DataManager::AdmobBanner(), GameConst::ADMOB_BANNER);
    EXPECT_EQ(DataManager::AdmobFullBanner(), GameConst::ABMOB_FULLBANNER);
    EXPECT_EQ(DataManager::AdmobVideo(), GameConst::ADMOB_VIDEO);
    EXPECT_EQ(DataManager::UnityID(), GameConst::UNITY_ID);
    EXPECT_EQ(GameConst::MAX_LEVEL, 100);
    // This check has to follow the reads above: a getter that wrote its default back would have
    // created its key by now.
    for (const char* key : {"MAX_LEVEL", "FIRST_TIME_PLAY", "ShowAdQuit", "TimeLocalNoti", "MAX_BOOST", "ShowAd"})
        EXPECT_FALSE(store->HasKey(key)) << key;
}

// Pairs a setter call with a check of its getter, so one loop can cover properties of different
// types.
struct KeyCase {
    const char* key;
    std::function<void()> write;
    std::function<bool()> readsBack;
};

// The keys are spelled out as literals, so renaming one in the code fails here; values stored
// under the old name would otherwise no longer be found. The numbers written differ from the
// defaults, for example 7 against a default level of 1, so a getter that ignored the store would
// fail. 0.5 and 0.25 are exact in binary, which makes the == comparisons on floats reliable.
TEST_F(DataManagerTest, EachPropertyLivesUnderItsKey) {
    const KeyCase cases[] = {
        {"MAX_LEVEL", [] { DataManager::SetMaxLevel(7); }, [] { return DataManager::MaxLevel() == 7; }},
        {"PERCENT_SHOW_START", [] { DataManager::SetPercentShowStart(0.5f); },
         [] { return DataManager::PercentShowStart() == 0.5f; }},
        {"PERCENT_SHOW_CROSS", [] { DataManager::SetPercentShowCross(0.25f); },
         [] { return DataManager::PercentShowCross() == 0.25f; }},
        {"TimeLocalNoti", [] { DataManager::SetTimeLocalNoti("1:2"); },
         [] { return DataManager::TimeLocalNoti() == "1:2"; }},
        {"APP_PROMOTION_DATA", [] { DataManager::SetAppPromotionData("[]"); },
         [] { return DataManager::AppPromotionData() == "[]"; }},
        {"MAX_BOOST", [] { DataManager::SetMAX_BOOST(3); }, [] { return DataManager::MAX_BOOST() == 3; }},
        {"ShowAd", [] { DataManager::SetShowAd(0); }, [] { return DataManager::ShowAd() == 0; }},
        {"CheckShowAd", [] { DataManager::SetCheckShowAd(0); }, [] { return DataManager::CheckShowAd() == 0; }},
        {"DELAY_FULLBANNER", [] { DataManager::SetDelayFullBanner(9); },
         [] { return DataManager::DelayFullBanner() == 9; }},
        {"AD_CHILDREN", [] { DataManager::SetAdChildren(0); }, [] { return DataManager::AdChildren() == 0; }},
        {"ADMOB_BANNER", [] { DataManager::SetAdmobBanner("b"); }, [] { return DataManager::AdmobBanner() == "b"; }},
        {"ADMOB_FULL_BANNER", [] { DataManager::SetAdmobFullBanner("f"); },
         [] { return DataManager::AdmobFullBanner() == "f"; }},
        {"ADMOB_VIDEO", [] { DataManager::SetAdmobVideo("v"); }, [] { return DataManager::AdmobVideo() == "v"; }},
        {"UNITY_ID", [] { DataManager::SetUnityID("u"); }, [] { return DataManager::UnityID() == "u"; }},
        {"SHOW_CROSS", [] { DataManager::SetShowCross(1); }, [] { return DataManager::ShowCross() == 1; }},
    };
    for (const auto& c : cases) {
        // Emptying the store first means the key can only come from this case's own write.
        store->DeleteAll();
        c.write();
        EXPECT_TRUE(store->HasKey(c.key)) << c.key;
        EXPECT_TRUE(c.readsBack()) << c.key;
    }
}

TEST_F(DataManagerTest, FirstPlayFlagIsStoredInverted) {
    DataManager::SetIsFirstTimePlay(false);
    // The fallback of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(store->GetInt(GameEnums::FIRST_TIME_PLAY, -1), 1);
    EXPECT_FALSE(DataManager::IsFirstTimePlay());
    DataManager::SetIsFirstTimePlay(true);
    EXPECT_EQ(store->GetInt(GameEnums::FIRST_TIME_PLAY, -1), 0);
    EXPECT_TRUE(DataManager::IsFirstTimePlay());
    // A stored 5 also reads as already played, so the getter does not test for exactly 1.
    store->SetInt(GameEnums::FIRST_TIME_PLAY, 5);
    EXPECT_FALSE(DataManager::IsFirstTimePlay());
}

TEST_F(DataManagerTest, ShowAdQuitIsTrueOnlyForAStoredOne) {
    // Unlike the first-play flag, a nonzero value other than 1 counts as false here.
    store->SetInt("ShowAdQuit", 2);
    EXPECT_FALSE(DataManager::ShowAdQuit());
    store->SetInt("ShowAdQuit", 1);
    EXPECT_TRUE(DataManager::ShowAdQuit());
    store->DeleteAll();
    // An unrelated key shows that the setter leaves the rest of the store alone.
    store->SetInt("Other", 4);
    DataManager::SetShowAdQuit(true);
    EXPECT_EQ(store->GetInt("ShowAdQuit", -1), 1);
    EXPECT_EQ(store->GetInt("Other", -1), 4);
    DataManager::SetShowAdQuit(false);
    EXPECT_EQ(store->GetInt("ShowAdQuit", -1), 0);
}

TEST_F(DataManagerTest, KeyOfAnotherTypeReadsAsTheDefault) {
    // A text under a number's key gives the default 1, neither an error nor a converted value; the
    // reverse mismatch below behaves alike.
    store->SetString("MAX_LEVEL", "twelve");
    EXPECT_EQ(DataManager::MaxLevel(), 1);
    store->SetInt("TimeLocalNoti", 3);
    EXPECT_EQ(DataManager::TimeLocalNoti(), "24:72:120");
}

TEST(DataManagerFileTest, ValuesAreOnDiskEvenWhenTheAppIsKilledRightAfterTheWrite) {
    // The process id keeps parallel runs in separate folders, and the removal clears what an
    // earlier run with the same id may have left.
    auto dir = std::filesystem::temp_directory_path() / ("ironmoor_datamanager_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // The child writes and then kills itself with SIGKILL, which cannot be caught, so no
    // destructor or exit handler gets to flush anything. Only what the setters had already handed
    // to the system can be found afterwards.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The store is opened after the fork, so parent and child share no open handle, and
        // SetStore changes only the child's copy of the pointer.
        auto store = platform::Prefs::Open(dir / "prefs.db");
        DataManager::SetStore(store.get());
        DataManager::SetIsFirstTimePlay(false);
        DataManager::SetAppPromotionData("[{\"id\":1}]");
        ::kill(::getpid(), SIGKILL);
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Confirms that the signal ended the child; a normal exit, such as one with code 3, stops the
    // test here.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // The parent opens the file only once the child is gone, so these values come from disk and
    // not from memory.
    auto store = platform::Prefs::Open(dir / "prefs.db");
    DataManager::SetStore(store.get());
    EXPECT_EQ(DataManager::AppPromotionData(), "[{\"id\":1}]");
    EXPECT_FALSE(DataManager::IsFirstTimePlay());
    // The order matters: first drop the borrowed pointer, then close the store, then delete the
    // folder that holds its file.
    DataManager::SetStore(nullptr);
    store.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
