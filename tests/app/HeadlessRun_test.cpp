// Whole runs of the executable, headless and scripted, read back from their traces: the start
// of play, a full wave, and a loss followed by a restart from the stage picker.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/GameRun.h"

namespace {

using nlohmann::json;

// Plays whole battles through the executable, with scripted input or the bot, and judges them from
// what the run wrote. Run hands arguments and script lines to the base fixture, checks the exit
// code and returns the trace as JSON records; Kind and LogTimes then pick out what a test
// compares. One test reads the result file in place of the trace. HeadlessDeviceRun repeats two
// roads through the menus for three sets of controls. Script times, snapshot spacing and
// tolerances depend on each other, so change them together.
class HeadlessRun : public testing_support::GameRunTest {
protected:
    HeadlessRun() : GameRunTest("ironmoor-run-") {}
    // Every run here ends of itself.
    std::vector<json> Run(const std::string& args, const std::string& script) {
        // The qualified name is needed: this Run hides the base's, and a plain call would call
        // itself without end.
        auto trace = GameRunTest::Run(args, script);
        EXPECT_EQ(exitCode, 0) << args;
        return trace;
    }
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
        // A snapshot taken at the very moment the doors open counts for neither flag.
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
    // Ten seconds before the start, so that the first spawn passes the spacing check whenever it
    // comes.
    double lastSpawnTime = -10;
    for (auto& s : states) {
        // Other scenes and states without a counter have nothing to compare, and converting null
        // to int would throw.
        if (s["scene"] != "GameScene" || s["enemiesSpawned"].is_null()) continue;
        int spawned = s["enemiesSpawned"], alive = s["enemiesAlive"];
        EXPECT_LE(alive, 4) << s.dump();
        EXPECT_GE(spawned, lastSpawned) << "the counter only grows";
        EXPECT_LE(spawned, 20);
        if (spawned > lastSpawned) {
            // Snapshots come every 0.05 s, so a spawn may be noticed that much late: two spawns
            // 1.5 s apart can look 1.45 s apart, and the limit of 1.44 s lets them pass.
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

TEST_F(HeadlessRun, TheResultCountsTheRowAndTheKillsByKind) {
    // The expert bot on stage 1 with the first row: eighteen tanks of kind 0 and two of kind 1.
    auto result = dir / "result.json";
    Run("--stage 1 --seed 2 --autoplay --quit-on-outcome --quit-after 300 --result " + result.string(), "");
    std::ifstream in(result);
    // With exceptions off, a missing or broken file parses to a discarded value, which is no
    // object, so the next line fails the test and nothing is thrown.
    auto r = json::parse(in, nullptr, false);
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["row"], 0) << "a fresh data folder plays row 0";
    EXPECT_EQ(r["rowKinds"], json::array({18, 2}));
    ASSERT_TRUE(r["killsByKind"].is_array());
    int kills = 0;
    for (size_t kind = 0; kind < r["killsByKind"].size(); ++kind) {
        EXPECT_LE(r["killsByKind"][kind].get<int>(), r["rowKinds"][kind].get<int>()) << "kind " << kind;
        kills += r["killsByKind"][kind].get<int>();
    }
    EXPECT_EQ(kills, r["enemiesDestroyed"].get<int>()) << r.dump();
    // Without this a battle with no kills would pass, as zero equals zero in the sum above.
    EXPECT_GT(kills, 0) << r.dump();
}

TEST_F(HeadlessRun, FromThePickerALossOpensGameOverAndRestartPlaysAgainAtZero) {
    // Without --stage the run begins in scene "State": the first three taps leave the start
    // screen, pick stage 1 and start the battle. The 0.05 s of axis turns the tank right, and the
    // held Space then fires at the own castle.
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
    // The loss is seen in a snapshot up to 0.1 s after it happened, which can shrink the measured
    // 3 s to 2.9; the tolerance covers that.
    EXPECT_NEAR(popup[0] - lostAt, 3.0, 0.15);
    double restartAt = scenes[2]["t"];
    // Proves that the loop met a state after the restart; without one its checks would pass unrun.
    bool seenAfter = false;
    for (auto& s : Kind(trace, "state"))
        if (s["t"].get<double>() > restartAt) {
            EXPECT_EQ(s["Score"], 0);
            EXPECT_EQ(s["scene"], "GameScene");
            seenAfter = true;
        }
    EXPECT_TRUE(seenAfter);
}

// One whole road by keys alone and by the pad alone: the start screen, the picker, stage 1, a
// pause and a resume with the back key, a loss, the game-over popup and Restart; and leaving
// from "State" with the back key and YES - no tap and no pointer line.
struct DeviceRun {
    // Also ends the test's name, so it must be unique and made of letters and digits, as
    // GoogleTest requires; the quit test compares it to choose the left key.
    const char* name;
    std::string choose;  // the line body that presses the focused control
    std::string back;    // the back key
    std::string right;   // turns the tank right
    std::string fire;    // the fire button
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in DeviceRun's namespace;
// failures then show the name and not the struct's bytes.
void PrintTo(const DeviceRun& d, std::ostream* os) { *os << d.name; }

class HeadlessDeviceRun : public HeadlessRun, public ::testing::WithParamInterface<DeviceRun> {};

// One press is two script lines: for t = 0.5, down at 0.500000 and up at 0.600000. Presses of the
// same control need more than 0.1 s between their starts to stay apart.
std::string Press(double t, const std::string& what) {
    auto line = [&](double at, bool down) {
        return "{\"t\": " + std::to_string(at) + ", " + what + ", \"down\": " + (down ? "true" : "false") + "}\n";
    };
    return line(t, true) + line(t + 0.1, false);
}

TEST_P(HeadlessDeviceRun, PickerBattlePauseResumeLossAndRestart) {
    const DeviceRun& d = GetParam();
    // Choose passes the start screen, the picker and the boost panel; back pauses at 5.0 and
    // resumes at 5.5. Fire is held from 6.2 to lose the battle and let go at 11.0, because on
    // GamepadAlone button A both fires and chooses, and the press on Restart at 12.5 has to be a
    // new one.
    std::string script = Press(0.3, d.choose) + Press(0.5, d.choose) + Press(2.0, d.choose) + Press(5.0, d.back) +
                         Press(5.5, d.back) + "{\"t\": 6.0, " + d.right + ", \"down\": true}\n" + "{\"t\": 6.05, " +
                         d.right + ", \"down\": false}\n" + "{\"t\": 6.2, " + d.fire + ", \"down\": true}\n" +
                         "{\"t\": 11.0, " + d.fire + ", \"down\": false}\n" + Press(12.0, d.back) +
                         Press(12.5, d.choose);
    ASSERT_EQ(script.find("tap"), std::string::npos);
    ASSERT_EQ(script.find("pointer"), std::string::npos);
    auto trace = Run("--quit-after 14.5 --snapshot-every 0.1", script);
    auto scenes = Kind(trace, "scene");
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[0]["name"], "State");
    EXPECT_EQ(scenes[1]["name"], "GameScene");
    EXPECT_NEAR(scenes[1]["rt"].get<double>(), 0.5, 0.05)
        << "the first press leaves the start screen, the second plays the focused stage 1";
    EXPECT_EQ(scenes[2]["name"], "GameScene");
    EXPECT_NEAR(scenes[2]["rt"].get<double>(), 12.5, 0.05)
        << "the back key closed the interstitial over the game-over popup, whose Restart has the focus";

    bool played = false, paused = false, resumed = false, lost = false, adShown = false, adClosed = false;
    for (auto& s : Kind(trace, "state")) {
        double rt = s["rt"];
        // States of the second battle are checked here and skipped below, so that they cannot set
        // the flags of the first.
        if (rt > scenes[2]["rt"].get<double>()) {
            EXPECT_NE(s["GameState"], 2) << "a new battle after the restart";
            continue;
        }
        if (s["GameState"] == 0 && rt < 5.0) played = true;
        if (rt > 5.1 && rt < 5.5) paused = paused || s["timeScale"] == 0;
        // Unlike the pause, one good snapshot is not enough: the last one before 6.0 decides, so
        // the game must still be running then.
        if (rt > 5.6 && rt < 6.0) resumed = s["timeScale"] == 1;
        if (s["GameState"] == 2) lost = true;
        if (rt > 10.5 && rt < 12.0 && s["ad"] == "interstitial") adShown = true;
        if (rt > 12.2 && s["ad"] != "interstitial") adClosed = true;
    }
    EXPECT_TRUE(played) << "the boost panel's start button had the focus";
    EXPECT_TRUE(paused) << "the back key pauses";
    EXPECT_TRUE(resumed) << "and resumes";
    EXPECT_TRUE(lost);
    EXPECT_TRUE(adShown) << "the game-over popup asks for a paced interstitial";
    EXPECT_TRUE(adClosed) << "the back key closes it";
    EXPECT_EQ(LogTimes(trace, "Score: 0, HighScore: 0 ").size(), 1u) << "the game-over popup opened";
}

TEST_P(HeadlessDeviceRun, BackKeyInStateAsksToQuitAndYesEndsTheRun) {
    const DeviceRun& d = GetParam();
    // Left: the question starts on NO, the answer that changes nothing.
    std::string left = d.name == std::string("KeysAlone") ? "\"key\": \"Left\"" : "\"pad\": \"DPadLeft\"";
    // Back at 0.5 opens the question, left at 1.0 moves from NO to YES, and choose at 1.5 presses
    // it.
    auto trace =
        Run("--quit-after 20 --snapshot-every 0.1", Press(0.5, d.back) + Press(1.0, left) + Press(1.5, d.choose));
    ASSERT_FALSE(trace.empty());
    EXPECT_LT(trace.back()["rt"].get<double>(), 2.0) << "quit by YES long before --quit-after";
    auto popups = Kind(trace, "popup");
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]["title"], "QUIT GAME");
    auto scenes = Kind(trace, "scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0]["name"], "State");
}

// Three devices with two tests make six runs. The last set chooses with Start and goes back with
// Back, but still fires with A.
INSTANTIATE_TEST_SUITE_P(Devices, HeadlessDeviceRun,
                         ::testing::Values(DeviceRun{"KeysAlone", "\"key\": \"Enter\"", "\"key\": \"Escape\"",
                                                     "\"key\": \"Right\"", "\"key\": \"Space\""},
                                           DeviceRun{"GamepadAlone", "\"pad\": \"A\"", "\"pad\": \"B\"",
                                                     "\"pad\": \"DPadRight\"", "\"pad\": \"A\""},
                                           DeviceRun{"GamepadStartAndBack", "\"pad\": \"Start\"", "\"pad\": \"Back\"",
                                                     "\"pad\": \"DPadRight\"", "\"pad\": \"A\""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
