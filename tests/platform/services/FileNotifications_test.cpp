/*
 * Saves a notification schedule to a JSON file and checks what a later object reads back from the
 * same path. Each test works in a folder of its own with a clock it sets by hand, so due times
 * come out as exact numbers. A restart is played by making a second object over the file the first
 * one wrote. Damaged text and a folder that refuses writes must both leave a usable object behind.
 */
#include "platform/services/FileNotifications.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/Log.h"
#include "support/ChildProcess.h"

namespace platform {
namespace {

class FileNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir =
            std::filesystem::temp_directory_path() / ("ironmoor-noti-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder is cleared but not created, so the first test also needs the schedule's own
        // save to make it.
        std::filesystem::remove_all(_dir);
        _file = _dir / "notifications.json";
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }

    // The clock reads _now at the moment it is called, so moving _now also moves time for objects
    // already made.
    FileNotifications Make() {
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
        // A repeated id replaces the earlier entry and goes to the end: 12 now comes first, and 11
        // is due at 1,000,000 + 432,000 = 1,432,000.
        notifications.Schedule(11, "Title", "Replaced", 120 * 3600, "app_icon");
    }
    // Due times are stored as absolute values. An hour later entry 12 must still read 1,259,200,
    // not that plus 3,600.
    _now += 3600;
    FileNotifications restarted = Make();
    ASSERT_EQ(restarted.Scheduled().size(), 2u);
    EXPECT_EQ(restarted.Scheduled()[0].id, 12);
    EXPECT_EQ(restarted.Scheduled()[0].dueAt, 1'000'000 + 72 * 3600);
    EXPECT_EQ(restarted.Scheduled()[1].text, "Replaced");
    EXPECT_EQ(restarted.Scheduled()[1].dueAt, 1'000'000 + 120 * 3600);
    EXPECT_EQ(restarted.Scheduled()[1].iconName, "app_icon");

    restarted.CancelAll();
    // A fresh object sees only the file, so this shows that the cancel reached the disk and not
    // just the memory of the object it was called on.
    EXPECT_TRUE(Make().Scheduled().empty());
}

TEST_F(FileNotificationsTest, ADamagedFileReadsAsAnEmptySchedule) {
    std::filesystem::create_directories(_dir);
    // Without the closing bracket the text is not valid JSON, so even the complete entry 2 is
    // lost.
    std::ofstream(_file)
        << R"([{"id": 1, "title": "t"}, "junk", {"id": 2, "title": "a", "text": "b", "dueAt": 5, "icon": "i"})";
    EXPECT_TRUE(Make().Scheduled().empty());
    // With the bracket the list parses and is judged entry by entry: 1 lacks fields, the string is
    // no object, and 2 stays although its due time of 5 is long past.
    std::ofstream(_file)
        << R"([{"id": 1, "title": "t"}, "junk", {"id": 2, "title": "a", "text": "b", "dueAt": 5, "icon": "i"}])";
    const FileNotifications notifications = Make();
    ASSERT_EQ(notifications.Scheduled().size(), 1u);
    EXPECT_EQ(notifications.Scheduled()[0].id, 2);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A start cancels the reminders and schedules three: in a data folder that cannot be written
// that is four failed saves, and one error line; the schedule still holds for the run.
TEST_F(FileNotificationsTest, AReadOnlyFolderLogsOneLineAStartAndKeepsTheScheduleInMemory) {
    std::filesystem::create_directories(_dir);
    const std::string said = testing_support::InReadOnlyChild(_dir, {}, [&] {
        LogCapture log;
        FileNotifications notifications = Make();
        notifications.CancelAll();
        for (int id = 1; id <= 3; ++id) notifications.Schedule(id, "Ironmoor", "Come back", 3600 * id, "icon");
        std::string lines = "scheduled " + std::to_string(notifications.Scheduled().size()) + "\n";
        // Lines of other levels are listed too, so the exact comparison below fails on any extra
        // message, not only on a second error.
        for (const auto& line : log.Lines())
            lines += (line.level == LogLevel::Error ? "error: " : "other: ") + line.text + "\n";
        return lines;
    });
    EXPECT_EQ(said, "scheduled 3\nerror: Notification schedule not saved: cannot write " + _file.string() + "\n");
    EXPECT_FALSE(std::filesystem::exists(_file));
}

}  // namespace
}  // namespace platform
