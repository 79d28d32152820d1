// The process-wide tally of transfers under way, which headless runs wait on between frames:
// requests that end at once (a refused address ends on the worker before Get has returned)
// must never leave it counting a transfer that has ended, or every later wait runs to its limit.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/Http.h"

namespace platform {
namespace {

TEST(HttpTally, RequestsThatEndAtOnceLeaveNothingCounted) {
    HttpClient client;
    int done = 0;
    for (int i = 0; i < 500; ++i) client.Get(i % 2 ? "" : "file:///etc/passwd", [&](const HttpResult&) { ++done; });
    ASSERT_TRUE(HttpClient::WaitForAllTransfers(std::chrono::seconds(20)));
    client.Poll();
    EXPECT_EQ(done, 500);
    // Every completion has run: nothing may still count as under way.
    EXPECT_TRUE(HttpClient::WaitForAllTransfers(std::chrono::milliseconds(0)));
}

}  // namespace
}  // namespace platform
