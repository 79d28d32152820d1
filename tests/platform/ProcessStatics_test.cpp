// ProcessStatics: a registered field goes back to its first value at a reset, and one that does
// not (a hand-written reset that forgets something) is named by Survivors.
#include "platform/ProcessStatics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The tests register process-wide variables with the registry, change them, reset, and then ask
// which names no longer hold their first value. Registrations outlive a test, so each test removes
// its own names at the end. The second test compares the whole survivor list, so a changed entry
// left behind by another test would make it fail.
int counter = 3;
std::function<void()> pending;
std::vector<int> queue;
int forgotten = 0;

TEST(ProcessStatics, AResetGivesEveryFieldBackItsFirstValue) {
    // Registration comes before the changes below: the value held at this moment, 3 for counter,
    // is the one the reset brings back.
    platform::ProcessStatics::Register("Test::counter", counter);
    platform::ProcessStatics::Register("Test::pending", pending);
    platform::ProcessStatics::Register("Test::queue", queue);
    counter = 9;
    pending = [] {};
    queue = {1, 2};
    auto survivors = platform::ProcessStatics::Survivors();
    for (const char* name : {"Test::counter", "Test::pending", "Test::queue"})
        EXPECT_NE(std::find(survivors.begin(), survivors.end(), name), survivors.end()) << name;

    platform::ProcessStatics::Reset("Test::");
    EXPECT_EQ(counter, 3);
    EXPECT_FALSE(pending);
    EXPECT_TRUE(queue.empty());
    survivors = platform::ProcessStatics::Survivors();
    EXPECT_EQ(std::count_if(survivors.begin(), survivors.end(), [](auto& n) { return n.starts_with("Test::"); }), 0);
    platform::ProcessStatics::Remove("Test::counter");
    platform::ProcessStatics::Remove("Test::pending");
    platform::ProcessStatics::Remove("Test::queue");
}

TEST(ProcessStatics, AFieldThatSurvivesTheResetIsNamed) {
    // The hand-written reset does nothing, so 5 is still there after ResetAll, the check returns
    // false and the name is reported.
    platform::ProcessStatics::Add({"Test::forgotten", [] {}, [] { return forgotten == 0; }});
    forgotten = 5;
    platform::ProcessStatics::ResetAll();
    auto survivors = platform::ProcessStatics::Survivors();
    EXPECT_EQ(survivors, std::vector<std::string>{"Test::forgotten"});
    platform::ProcessStatics::Remove("Test::forgotten");
    forgotten = 0;
    EXPECT_TRUE(platform::ProcessStatics::Survivors().empty());
}

}  // namespace
