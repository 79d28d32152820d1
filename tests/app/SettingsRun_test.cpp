// Whole runs by keys alone and by the pad alone: the settings opened from the picker (Up from the
// first row), the effects volume and a binding changed, the popup closed; a second start reads
// the choices back (from the settings store, in the trace). The presses after the close do not
// reach a battle yet (see the branch's report); the bindings in play are tested in
// tests/platform/KeyBindings_test.cpp.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/GameRun.h"

namespace {

using json = nlohmann::json;

class SettingsRun : public testing_support::GameRunTest {
protected:
    SettingsRun() : GameRunTest("ironmoor-settings-") {}

    // Press and release of each name (a key, or a pad button with `pad`) half a second apart from
    // t = 1; a number in the list moves the clock to it.
    static std::string Presses(const std::vector<std::string>& names, bool pad) {
        std::string out;
        double t = 1.0;
        for (const std::string& n : names) {
            if (!n.empty() && std::isdigit(static_cast<unsigned char>(n[0]))) {
                t = std::stod(n);
                continue;
            }
            for (bool down : {true, false})
                out += json{{"t", down ? t : t + 0.1}, {pad ? "pad" : "key", n}, {"down", down}}.dump() + "\n";
            t += 0.5;
        }
        return out;
    }
    static bool Logged(const std::vector<json>& trace, const std::string& text) {
        for (auto& l : Kind(trace, "log"))
            if (l["text"] == text) return true;
        return false;
    }
};

// Whether the battle stood paused in a state snapshot between real times from and to.
bool PausedBetween(const std::vector<nlohmann::json>& trace, double from, double to = 1e9) {
    for (auto& l : trace)
        if (l["kind"] == "state" && l["scene"] == "GameScene" && l["rt"].get<double>() > from &&
            l["rt"].get<double>() < to && l["timeScale"] == 0)
            return true;
    return false;
}

TEST_F(SettingsRun, ByKeysAloneTheChoicesHoldInPlayAndAtTheNextStart) {
    // Start; Up to the menu's row; open; Down to the effects, lower them; Down twice to PAUSE,
    // bind it to X; close (the focus comes back on SETTINGS); Down to the stages, Left to stage 1
    // and play it; start on the boost panel; X pauses.
    auto trace = Run("--quit-after 17 --snapshot-every 0.25",
                     Presses({"Enter", "Up",   "Enter", "Down", "Enter", "Down",  "Down", "Enter", "X",  "Escape",
                              "Down",  "Left", "Left",  "Left", "Left",  "Enter", "10",   "Enter", "15", "X"},
                             false));
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(Logged(trace, "Settings: effects 90%"));
    EXPECT_TRUE(Logged(trace, "Settings: PAUSE X (FIRE takes P)") || Logged(trace, "Settings: PAUSE X"));
    EXPECT_FALSE(PausedBetween(trace, 0, 15)) << "nothing paused before X";
    ASSERT_EQ(Kind(trace, "scene").size(), 2u) << "the picker, then the battle";
    EXPECT_TRUE(PausedBetween(trace, 15.1)) << "X, the new pause key, paused the battle";

    auto second = Run("--quit-after 1", "{\"seed\": 1}\n");
    EXPECT_TRUE(Logged(second, "Settings: read effects 90%, PAUSE X")) << "read back at the next start";
}

TEST_F(SettingsRun, ByThePadAloneTheChoicesHoldInPlayAndAtTheNextStart) {
    // The pad's back button moves to Y; Back (still a back key) closes the popup; down to the
    // stages, left to stage 1, play, start; Y pauses.
    auto trace = Run("--quit-after 19 --snapshot-every 0.25",
                     Presses({"A",        "DPadUp",   "A", "DPadDown", "A",    "DPadDown", "DPadDown", "DPadDown",
                              "DPadDown", "DPadDown", "A", "Y",        "Back", "DPadDown", "DPadLeft", "DPadLeft",
                              "DPadLeft", "DPadLeft", "A", "11",       "A",    "16",       "Y"},
                             true));
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(Logged(trace, "Settings: effects 90%"));
    EXPECT_TRUE(Logged(trace, "Settings: PAD BACK Y"));
    EXPECT_FALSE(PausedBetween(trace, 0, 16)) << "nothing paused before Y";
    ASSERT_EQ(Kind(trace, "scene").size(), 2u) << "the picker, then the battle";
    EXPECT_TRUE(PausedBetween(trace, 16.1)) << "Y, the pad's new back button, paused the battle";

    auto second = Run("--quit-after 1", "{\"seed\": 1}\n");
    EXPECT_TRUE(Logged(second, "Settings: read effects 90%, PAD BACK Y"));
}

TEST_F(SettingsRun, VersionNamesTheProjectVersionAndTheCommit) {
    const std::string out = (dir / "v.txt").string();
    ASSERT_EQ(std::system((std::string(IRONMOOR_EXE) + " --version > " + out).c_str()), 0);
    std::ifstream in(out);
    std::string line;
    std::getline(in, line);
    EXPECT_TRUE(line.starts_with("ironmoor 0.1.0 (commit ")) << line;
}

}  // namespace
