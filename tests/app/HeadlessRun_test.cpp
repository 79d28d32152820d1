// Whole runs of the executable, headless and scripted, read back from their traces: the start
// of play, a full wave, and a loss followed by a restart from the stage picker.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

class HeadlessRun : public ::testing::Test {
protected:
    HeadlessRun() {
        dir =
            std::filesystem::temp_directory_path() / ("ironmoor-run-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~HeadlessRun() override { std::filesystem::remove_all(dir); }

    // Runs the game with the script lines and returns the trace, one JSON object a line.
    std::vector<json> Run(const std::string& args, const std::string& script) {
        std::ofstream(dir / "s.jsonl") << script;
        std::string cmd = std::string(IRONMOOR_EXE) + " --headless --data-dir " + (dir / "data").string() +
                          " --script " + (dir / "s.jsonl").string() + " --trace " + (dir / "t.jsonl").string() + " " +
                          args + " 2>/dev/null";
        int status = std::system(cmd.c_str());
        EXPECT_EQ(WEXITSTATUS(status), 0) << cmd;
        std::vector<json> lines;
        std::ifstream in(dir / "t.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
        return lines;
    }
    static std::vector<json> Kind(const std::vector<json>& trace, const std::string& kind) {
        std::vector<json> out;
        for (auto& l : trace)
            if (l["kind"] == kind) out.push_back(l);
        return out;
    }
    static std::vector<double> LogTimes(const std::vector<json>& trace, const std::string& text) {
        std::vector<double> out;
        for (auto& l : trace)
            if (l["kind"] == "log" && l["text"] == text) out.push_back(l["t"].get<double>());
        return out;
    }
    std::filesystem::path dir;
};

TEST_F(HeadlessRun, PlayBeginsWhenTheDoorsHaveOpened) {
    auto trace = Run("--stage 1 --quit-after 8 --snapshot-every 0.25",
                     "{\"t\": 1.0, \"tap\": \"buttonStart\"}\n"
                     "{\"t\": 4.0, \"key\": \"Space\", \"down\": true}\n"
                     "{\"t\": 4.0, \"axis\": [0, 1]}\n");
    auto hides = LogTimes(trace, "Hide Banner");
    ASSERT_EQ(hides.size(), 2u) << "once after 1.5 s of real time, once when the doors are open";
    EXPECT_NEAR(hides[0], 1.5, 0.02);
    EXPECT_NEAR(hides[1], 1.0 + 1.5 + 1.0, 0.05) << "tap, 1.5 s start delay, 1 s of doors";
    bool playingBefore = false, playingAfter = false;
    for (auto& s : Kind(trace, "state")) {
        if (s["GameState"] == 0 && s["t"].get<double>() < hides[1] - 1e-6) playingBefore = true;
        if (s["GameState"] == 0 && s["t"].get<double>() > hides[1]) playingAfter = true;
    }
    EXPECT_FALSE(playingBefore);
    EXPECT_TRUE(playingAfter);
}

TEST_F(HeadlessRun, AWaveOfTwentyComesAtItsPaceAndTheBattleEnds) {
    // Without ads: a revive offer would hold the lost battle at time scale 0 for the player.
    auto trace = Run("--stage 1 --seed 3 --quit-after 900 --snapshot-every 0.05 --ads none",
                     "{\"t\": 1.0, \"tap\": \"buttonStart\"}\n"
                     "{\"t\": 3.6, \"key\": \"Space\", \"down\": true}\n");
    auto states = Kind(trace, "state");
    ASSERT_FALSE(states.empty());
    int lastSpawned = 0, endState = 0;
    double lastSpawnTime = -10;
    for (auto& s : states) {
        if (s["scene"] != "GameScene" || s["enemiesSpawned"].is_null()) continue;
        int spawned = s["enemiesSpawned"], alive = s["enemiesAlive"];
        EXPECT_LE(alive, 4) << s.dump();
        EXPECT_GE(spawned, lastSpawned) << "the counter only grows";
        EXPECT_LE(spawned, 20);
        if (spawned > lastSpawned) {
            EXPECT_GE(s["t"].get<double>() - lastSpawnTime, 1.5 - 0.06) << "one spawn per 1.5 s at most: " << s.dump();
            lastSpawnTime = s["t"].get<double>();
            lastSpawned = spawned;
        }
        if (s["GameState"] == 1 || s["GameState"] == 2) {
            endState = s["GameState"];
            break;
        }
    }
    EXPECT_GT(lastSpawned, 3);
    EXPECT_TRUE(endState == 1 || endState == 2) << "the battle ends in a win or a loss";
    if (endState == 1) {
        EXPECT_EQ(lastSpawned, 20) << "a win comes only after all twenty";
    }
}

TEST_F(HeadlessRun, FromThePickerALossOpensGameOverAndRestartPlaysAgainAtZero) {
    auto trace = Run("--quit-after 18 --snapshot-every 0.1",
                     "{\"t\": 0.3, \"tap\": \"buttonStart\"}\n"
                     "{\"t\": 0.5, \"tap\": \"ItemLevel1\"}\n"
                     "{\"t\": 1.5, \"tap\": \"buttonStart\"}\n"
                     "{\"t\": 5.0, \"axis\": [1, 0]}\n"
                     "{\"t\": 5.05, \"axis\": [0, 0]}\n"
                     "{\"t\": 5.2, \"key\": \"Space\", \"down\": true}\n"
                     // The game-over popup's interstitial covers the popup until it is closed.
                     "{\"t\": 15.5, \"tap\": \"AdClose\"}\n"
                     "{\"t\": 16.0, \"tap\": \"ButtonRestart\"}\n");
    auto scenes = Kind(trace, "scene");
    ASSERT_GE(scenes.size(), 3u);
    EXPECT_EQ(scenes[0]["name"], "State");
    EXPECT_EQ(scenes[1]["name"], "GameScene");
    EXPECT_EQ(scenes[2]["name"], "GameScene");
    double lostAt = -1;
    for (auto& s : Kind(trace, "state"))
        if (s["GameState"] == 2) {
            lostAt = s["t"];
            break;
        }
    ASSERT_GT(lostAt, 0) << "shooting the own castle loses the battle";
    auto popup = LogTimes(trace, "Score: 0, HighScore: 0 ");
    ASSERT_EQ(popup.size(), 1u) << "the game-over popup opens once";
    EXPECT_NEAR(popup[0] - lostAt, 3.0, 0.15);
    double restartAt = scenes[2]["t"];
    bool seenAfter = false;
    for (auto& s : Kind(trace, "state"))
        if (s["t"].get<double>() > restartAt) {
            EXPECT_EQ(s["Score"], 0);
            EXPECT_EQ(s["scene"], "GameScene");
            seenAfter = true;
        }
    EXPECT_TRUE(seenAfter);
}

}  // namespace
