// The seed of a run, through the executable: a start in a window draws a fresh one, a headless
// run keeps seed 1 unless asked, and the seed a run names (the trace's first line, the log, the
// result, the recording's header) plays it again.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/GameRun.h"

namespace {

class SeedRun : public testing_support::GameRunTest {
protected:
    SeedRun() : GameRunTest("ironmoor-seed-") {}

    static std::string Text(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A headless run of stage 1 on a fresh data folder of its own; the trace's bytes.
    std::string Headless(const std::string& name, const std::string& args) {
        const auto trace = dir / (name + ".jsonl");
        exitCode = Exec("--stage 1 --quit-after 6 --snapshot-every 0.5 --data-dir " + (dir / name).string() +
                        " --trace " + trace.string() + " " + args);
        return Text(trace);
    }
    static uint64_t FirstLineSeed(const std::string& trace) {
        const auto first = json::parse(trace.substr(0, trace.find('\n')));
        EXPECT_EQ(first["kind"], "start");
        return first["seed"].get<uint64_t>();
    }
};

TEST_F(SeedRun, TwoStartsInAWindowScheduleDifferentReminders) {
    // A real window on SDL's dummy video driver: the start-up of a player's start, without X.
    std::vector<json> ids;
    for (const char* name : {"one", "two"}) {
        const std::string command = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(IRONMOOR_EXE) +
                                    " --quit-after 0 --data-dir " + (dir / name).string() + " --trace " +
                                    (dir / name).string() + ".jsonl >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const auto reminders = json::parse(Text(dir / name / "notifications.json"), nullptr, false);
        ASSERT_TRUE(reminders.is_array() && reminders.size() == 3) << reminders;
        json these = json::array();
        for (auto& r : reminders) these.push_back(r["id"]);
        ids.push_back(these);
        const auto trace = ReadLines(dir / (std::string(name) + ".jsonl"));
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(LogTimes(trace, "Seed " + std::to_string(trace[0]["seed"].get<uint64_t>())).size(), 1u);
    }
    EXPECT_NE(ids[0], ids[1]);
}

TEST_F(SeedRun, HeadlessRunsKeepSeedOneAndRandomOnesReplayFromTheirFirstLine) {
    const std::string one = Headless("one", "");
    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(FirstLineSeed(one), 1u);
    EXPECT_EQ(Headless("again", ""), one) << "without --seed a headless run is the same run";

    const std::string random = Headless("random", "--seed random");
    const std::string other = Headless("other", "--seed random");
    const uint64_t seed = FirstLineSeed(random);
    EXPECT_NE(seed, FirstLineSeed(other));
    EXPECT_NE(random, other);
    EXPECT_EQ(Headless("replay", "--seed " + std::to_string(seed)), random);
}

TEST_F(SeedRun, TheResultAndTheRecordingNameTheSeed) {
    Headless("max", "--seed 18446744073709551615 --result " + (dir / "r.json").string() + " --record " +
                        (dir / "rec.jsonl").string());
    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(json::parse(Text(dir / "r.json"))["seed"].get<uint64_t>(), 18446744073709551615u);
    const std::string recording = Text(dir / "rec.jsonl");
    EXPECT_EQ(json::parse(recording.substr(0, recording.find('\n')))["seed"].get<uint64_t>(), 18446744073709551615u);
}

}  // namespace
