// Recorded runs: --record writes the run's real inputs as a script that --script replays with
// the same seed, and the replay's trace is the recorded run's, byte for byte — for a scripted run
// with pointer drags on the joystick and pauses, and for a run the bot played. The setting that
// records every run keeps only the newest ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameRun.h"

namespace {

class RecordedRun : public testing_support::GameRunTest {
protected:
    RecordedRun() : GameRunTest("ironmoor-record-") {}

    // Runs the game on a data folder of its own, tracing to NAME.trace; returns the exit code.
    int Run(const std::string& name, const std::string& args) {
        return Exec("--data-dir " + (dir / ("data-" + name)).string() + " --trace " +
                    (dir / (name + ".trace")).string() + " " + args);
    }
    std::string Read(const std::string& file) {
        std::ifstream in(dir / file, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::vector<json> Lines(const std::string& file) { return ReadLines(dir / file); }
};

TEST_F(RecordedRun, DragsAndPausesReplayByteForByte) {
    // Drive with the on-screen joystick (pressed, dragged up, then right, released), fire, pause
    // with the button and with the back key, resume, and deflect the stick from the script.
    std::ofstream(dir / "input.jsonl") << R"({"t": 1.0, "tap": "buttonStart"}
{"t": 4.0, "pointer": [152, 560], "down": true}
{"t": 4.2, "pointer": [152, 500], "down": true}
{"t": 5.0, "pointer": [212, 560], "down": true}
{"t": 6.0, "pointer": [212, 560], "down": false}
{"t": 6.5, "key": "Space", "down": true}
{"t": 6.6, "key": "Space", "down": false}
{"t": 7.0, "tap": "ButtonPause"}
{"t": 8.5, "tap": "ButtonResume"}
{"t": 9.0, "key": "Escape", "down": true}
{"t": 9.1, "key": "Escape", "down": false}
{"t": 10.0, "tap": "ButtonResume"}
{"t": 10.5, "axis": [1, 0]}
{"t": 11.5, "axis": [0, 0]}
{"t": 12.0, "key": "Left", "down": true}
{"t": 12.8, "key": "Left", "down": false}
)";
    const std::string common = "--stage 1 --seed 3 --quit-after 15 --snapshot-every 0.1";
    ASSERT_EQ(Run("first",
                  common + " --script " + (dir / "input.jsonl").string() + " --record " + (dir / "rec.jsonl").string()),
              0);
    ASSERT_EQ(Run("replay", common + " --script " + (dir / "rec.jsonl").string()), 0);

    auto rec = Lines("rec.jsonl");
    ASSERT_FALSE(rec.empty());
    EXPECT_EQ(rec[0], nlohmann::json({{"seed", 3}, {"stage", 1}})) << "the header names the seed";
    int drags = 0, taps = 0;
    bool wasDown = false;
    for (auto& l : rec) {
        if (l.contains("pointer")) {
            if (l["down"] == true && wasDown) ++drags;
            wasDown = l["down"] == true;
        }
        if (l.contains("tap")) ++taps;
    }
    EXPECT_EQ(drags, 2) << "the pointer moved twice while held";
    EXPECT_EQ(taps, 4) << "the last resume finds no popup: a tap that met nothing is recorded too";

    bool paused = false;
    for (auto& l : Lines("first.trace"))
        if (l["kind"] == "state" && l["timeScale"] == 0) paused = true;
    EXPECT_TRUE(paused) << "the run was paused";
    EXPECT_EQ(Read("first.trace"), Read("replay.trace"));
}

TEST_F(RecordedRun, TwoFingersReplayByteForByteAndOnlyTheSecondNamesItsId) {
    // One finger drives with the joystick while another holds fire, then each lifts in turn.
    std::ofstream(dir / "input.jsonl") << R"({"t": 1.0, "tap": "buttonStart"}
{"t": 4.0, "pointer": [152, 500], "down": true}
{"t": 4.2, "pointer": [1128, 560], "down": true, "id": 1}
{"t": 4.8, "pointer": [212, 560], "down": true}
{"t": 5.0, "pointer": [1130, 562], "down": true, "id": 1}
{"t": 5.4, "pointer": [1130, 562], "down": false, "id": 1}
{"t": 6.0, "pointer": [212, 560], "down": false}
)";
    const std::string common = "--stage 1 --seed 5 --quit-after 8 --snapshot-every 0.1";
    ASSERT_EQ(Run("first",
                  common + " --script " + (dir / "input.jsonl").string() + " --record " + (dir / "rec.jsonl").string()),
              0);
    ASSERT_EQ(Run("replay", common + " --script " + (dir / "rec.jsonl").string()), 0);

    std::vector<int> ids;  // -1: a pointer line without an id
    for (auto& l : Lines("rec.jsonl"))
        if (l.contains("pointer")) ids.push_back(l.contains("id") ? l["id"].get<int>() : -1);
    EXPECT_EQ(ids, (std::vector<int>{-1, 1, -1, 1, 1, -1})) << "the first pointer's lines stay as they were";
    EXPECT_EQ(Read("first.trace"), Read("replay.trace"));
}

// The pad and the keyboard hold the same arrow apart, and the window loses its focus: the
// recording names the pad's lines and the focus, and replays byte for byte.
TEST_F(RecordedRun, APadBesideTheKeyboardAndAFocusLossReplayByteForByte) {
    std::ofstream(dir / "input.jsonl") << R"({"t": 1.0, "pad": "A", "down": true}
{"t": 1.1, "pad": "A", "down": false}
{"t": 4.0, "key": "Left", "down": true}
{"t": 4.2, "stick": [-1, 0]}
{"t": 4.6, "stick": [0, 0]}
{"t": 5.4, "key": "Left", "down": false}
{"t": 6.0, "focus": false}
{"t": 7.0, "focus": true}
{"t": 8.0, "key": "Escape", "down": true}
{"t": 8.1, "key": "Escape", "down": false}
)";
    const std::string common = "--stage 1 --seed 4 --quit-after 10 --snapshot-every 0.1";
    ASSERT_EQ(Run("first",
                  common + " --script " + (dir / "input.jsonl").string() + " --record " + (dir / "rec.jsonl").string()),
              0);
    ASSERT_EQ(Run("replay", common + " --script " + (dir / "rec.jsonl").string()), 0);
    int padLines = 0, focusLines = 0;
    for (auto& l : Lines("rec.jsonl")) {
        padLines += l.value("from", "") == "pad";
        focusLines += l.contains("focus");
    }
    EXPECT_EQ(padLines, 4) << "A down and up, the stick's Left down and up";
    EXPECT_EQ(focusLines, 2);
    bool paused = false, resumed = false;
    for (auto& l : Lines("first.trace")) {
        if (l["kind"] != "state") continue;
        if (l["rt"].get<double>() > 6.1 && l["rt"].get<double>() < 7.9) paused = paused || l["timeScale"] == 0;
        if (l["rt"].get<double>() > 8.2) resumed = l["timeScale"] == 1;
    }
    EXPECT_TRUE(paused) << "the focus loss paused the battle";
    EXPECT_TRUE(resumed) << "the back key resumed it";
    EXPECT_EQ(Read("first.trace"), Read("replay.trace"));
}

TEST_F(RecordedRun, ABotRunReplaysWithoutTheBot) {
    const std::string common = "--stage 1 --seed 2 --quit-after 25 --snapshot-every 0.1";
    ASSERT_EQ(Run("bot", common + " --autoplay --record " + (dir / "rec.jsonl").string()), 0);
    ASSERT_EQ(Run("replay", common + " --script " + (dir / "rec.jsonl").string()), 0);
    auto rec = Lines("rec.jsonl");
    EXPECT_GT(rec.size(), 20u) << "the bot pressed keys";
    EXPECT_EQ(Read("bot.trace"), Read("replay.trace"));
}

TEST_F(RecordedRun, TheSettingRecordsEveryRunAndKeepsTheNewest) {
    const std::string data = (dir / "data").string();
    auto run = [&](const std::string& extra) {
        return Exec("--data-dir " + data + " --stage 1 --quit-after 2 " + extra);
    };
    ASSERT_EQ(run("--keep-recordings 2"), 0);
    ASSERT_EQ(run(""), 0);
    ASSERT_EQ(run(""), 0);
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir / "data" / "recordings"))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u) << "three runs, the newest two kept";
    EXPECT_EQ(names[0].substr(0, 10), "run-000002");
    EXPECT_EQ(names[1].substr(0, 10), "run-000003");

    ASSERT_EQ(run("--keep-recordings 0"), 0);
    size_t count = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir / "data" / "recordings")) ++count;
    EXPECT_EQ(count, 2u) << "turned off: nothing more is recorded";
}

TEST_F(RecordedRun, MakesItsFolderAndRefusesAPlaceItCannotWrite) {
    EXPECT_EQ(Run("nested", "--stage 1 --quit-after 1 --record " + (dir / "new" / "folder" / "rec.jsonl").string()), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "new" / "folder" / "rec.jsonl"));
    EXPECT_EQ(Run("bad", "--stage 1 --quit-after 1 --record /proc/none/rec.jsonl"), 2);
}

}  // namespace
