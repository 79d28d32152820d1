/*
 * Checks that a notification schedule is written to a JSON file and read back from it. Both tests
 * build FileNotifications objects over one path through Make, so a second object acts as the app
 * after a restart. Time comes from a fixture counter in seconds, which a test moves by hand.
 */
#include "platform/services/FileNotifications.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace platform {
namespace {

class FileNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir =
            std::filesystem::temp_directory_path() / ("ironmoor-noti-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_dir);
        _file = _dir / "notifications.json";
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }

    FileNotifications Make() {
        // The clock reads _now on each call, so a later change to _now also reaches objects
        // already made.
        return FileNotifications(_file, [this] { return _now; });
    }

    std::filesystem::path _dir, _file;
    int64_t _now = 1'000'000;
};

TEST_F(FileNotificationsTest, TheScheduleIsKeptAcrossRestartsUntilCancelled) {
    {
        FileNotifications notifications = Make();
        notifications.CancelAll();
        notifications.Schedule(11, "Title", "Go on and Clear all Enemies", 24 * 3600, "app_icon");
        notifications.Schedule(12, "Title", "Second", 72 * 3600, "app_icon");
        // Using id 11 again must replace its first entry, so two entries remain and not three.
        notifications.Schedule(11, "Title", "Replaced", 120 * 3600, "app_icon");
    }
    // Due times are fixed when scheduled: after this hour, 72 h still reads 1,259,200.
    _now += 3600;
    FileNotifications restarted = Make();
    ASSERT_EQ(restarted.Scheduled().size(), 2u);
    EXPECT_EQ(restarted.Scheduled()[0].id, 12);
    EXPECT_EQ(restarted.Scheduled()[0].dueAt, 1'000'000 + 72 * 3600);
    EXPECT_EQ(restarted.Scheduled()[1].text, "Replaced");
    EXPECT_EQ(restarted.Scheduled()[1].dueAt, 1'000'000 + 120 * 3600);
    EXPECT_EQ(restarted.Scheduled()[1].iconName, "app_icon");

    restarted.CancelAll();
    EXPECT_TRUE(Make().Scheduled().empty());
}

TEST_F(FileNotificationsTest, ADamagedFileReadsAsAnEmptySchedule) {
    std::filesystem::create_directories(_dir);
    // Without the closing bracket the whole text is invalid, so even the complete entry 2 is lost.
    std::ofstream(_file)
        << R"([{"id": 1, "title": "t"}, "junk", {"id": 2, "title": "a", "text": "b", "dueAt": 5, "icon": "i"})";
    EXPECT_TRUE(Make().Scheduled().empty());
    std::ofstream(_file)
        << R"([{"id": 1, "title": "t"}, "junk", {"id": 2, "title": "a", "text": "b", "dueAt": 5, "icon": "i"}])";
    // In valid JSON, bad entries are skipped singly: entry 1 lacks fields and "junk" is no object.
    const FileNotifications notifications = Make();
    ASSERT_EQ(notifications.Scheduled().size(), 1u);
    EXPECT_EQ(notifications.Scheduled()[0].id, 2);
}

}  // namespace
}  // namespace platform
