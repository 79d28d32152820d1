// The stage editor by key lines alone, in whole headless runs: from the start screen to BUILD, a
// stage painted (bricks, then two strokes of steel, one undone), a problem painted and reported,
// fixed, saved and test-played; the battle's trace names the painted map by its code. A second run
// imports that code and plays the same map: the imported file is byte for byte the saved one.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "battle/StageCode.h"
#include "battle/StageDocument.h"
#include "battle/StageValidator.h"
#include "support/GameRun.h"

namespace testing_support {
namespace {

// Script lines of taps of keys, each a press and a release, one after another.
class KeyScript {
public:
    explicit KeyScript(double start) : _t(start) {}
    KeyScript& Tap(const char* key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            Line(key, true);
            _t += 0.05;
            Line(key, false);
            _t += 0.1;
        }
        return *this;
    }
    KeyScript& Hold(const char* key, bool down) {
        Line(key, down);
        _t += 0.1;
        return *this;
    }
    KeyScript& Wait(double s) {
        _t += s;
        return *this;
    }
    std::string Text() const { return _text.str(); }
    double End() const { return _t; }

private:
    void Line(const char* key, bool down) {
        _text << "{\"t\": " << _t << ", \"key\": \"" << key << "\", \"down\": " << (down ? "true" : "false") << "}\n";
    }
    double _t;
    std::ostringstream _text;
};

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class StageEditorRun : public GameRunTest {
protected:
    StageEditorRun() : GameRunTest("editor-run") {}
    // The code of the custom stage the battle was built from, from its log line.
    static std::string PlayedCode(const std::vector<json>& trace) {
        for (auto& l : trace)
            if (l["kind"] == "log") {
                const std::string text = l["text"];
                if (text.rfind("Custom stage", 0) == 0) return text.substr(text.rfind(' ') + 1);
            }
        return "";
    }
    static bool BattleInPlay(const std::vector<json>& trace) {
        for (auto& s : Kind(trace, "state"))
            if (s["scene"] == "GameScene" && s["GameState"] == 0) return true;
        return false;
    }
    static bool Logged(const std::vector<json>& trace, const std::string& start) {
        for (auto& l : Kind(trace, "log"))
            if (l["text"].get<std::string>().rfind(start, 0) == 0) return true;
        return false;
    }
};

TEST_F(StageEditorRun, KeysAloneBuildSaveAndTestAStageAndItsCodePlaysTheSameMap) {
    KeyScript keys(0.5);
    keys.Tap("Enter").Wait(0.5);                                    // the start screen's START
    keys.Tap("Up").Tap("Left", 2).Tap("Enter").Wait(0.3);           // SETTINGS, MY STAGES, then the picker's BUILD
    keys.Hold("Space", true).Tap("Right", 3).Hold("Space", false);  // a line of bricks
    keys.Tap("Enter").Tap("Right").Tap("Enter");                    // STEEL
    keys.Tap("Up").Tap("Space").Tap("Right").Tap("Space");          // two strokes of steel
    keys.Tap("Enter").Tap("Down").Tap("Left").Tap("Down").Tap("Enter").Tap("Escape");  // UNDO the second
    keys.Tap("Enter").Tap("Left").Tap("Enter");                                        // BRICK
    keys.Tap("Down", 12).Tap("Right", 10).Tap("Space");           // a brick beside the player's start
    keys.Tap("Enter").Tap("Down", 2).Tap("Enter").Tap("Escape");  // UNDO: fixed
    keys.Tap("Enter").Tap("Down", 3).Tap("Enter");                // SAVE
    keys.Tap("Right").Tap("Enter").Wait(1).Tap("Enter").Wait(4);  // TEST, the boost panel's START
    auto trace = Run("--snapshot-every 0.1 --quit-after " + std::to_string(keys.End()), keys.Text());
    ASSERT_EQ(exitCode, 0);

    const auto stageFile = dir / "data" / "stages" / "stage-1.json";
    ASSERT_TRUE(std::filesystem::exists(stageFile)) << "saved";
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "stages" / "ironmoor-tiles.tsx"));
    stagerules::StageMap saved;
    ASSERT_TRUE(stagerules::StageDocument::Read(FileText(stageFile), saved).empty());
    // Bricks on (40,8)..(40,11), one steel group left of the two, nothing at the start.
    for (int col = 8; col <= 11; ++col) EXPECT_EQ(saved.Terrain(40, col), stagerules::TileKind::Brick) << col;
    EXPECT_EQ(saved.Terrain(38, 10), stagerules::TileKind::Steel);
    EXPECT_EQ(saved.Terrain(38, 12), stagerules::TileKind::Empty) << "the second stroke was undone";
    EXPECT_EQ(saved.Terrain(50, 23), stagerules::TileKind::Empty) << "the problem was fixed";
    EXPECT_TRUE(stagerules::StageValidator::Passes(saved));
    // The problem was reported as it was painted, and gone before the save.
    std::vector<std::string> editorLines;
    for (auto& l : Kind(trace, "log"))
        if (l["text"].get<std::string>().rfind("Editor: ", 0) == 0) editorLines.push_back(l["text"]);
    ASSERT_EQ(editorLines.size(), 3u);
    EXPECT_EQ(editorLines[0].rfind("Editor: problem: player start area holds", 0), 0u) << editorLines[0];
    EXPECT_EQ(editorLines[1], "Editor: no problems");
    EXPECT_EQ(editorLines[2].rfind("Editor: saved STAGE 1", 0), 0u) << editorLines[2];

    ASSERT_TRUE(BattleInPlay(trace)) << "test-played";
    const std::string code = PlayedCode(trace);
    EXPECT_EQ(code, stagerules::StageCode::Write(saved).value_or("none")) << "the battle is on the painted map";

    // Another run: the code imported, opened in the editor and tested by keys.
    ASSERT_EQ(Exec("--import-code " + code + " --out " + (dir / "imported.json").string()), 0);
    EXPECT_EQ(FileText(dir / "imported.json"), FileText(stageFile)) << "byte-identical map document";
    KeyScript again(0.5);
    again.Tap("Enter").Tap("Down", 3).Tap("Right").Tap("Enter").Wait(1).Tap("Enter").Wait(4);
    auto second = Run("--edit " + (dir / "imported.json").string() + " --quit-after " + std::to_string(again.End()),
                      again.Text());
    ASSERT_EQ(exitCode, 0);
    EXPECT_TRUE(BattleInPlay(second));
    EXPECT_EQ(PlayedCode(second), code);
}

TEST_F(StageEditorRun, TheCodeCommandsRefuseWhatIsNoStage) {
    // A bad code: one line, exit 2, nothing written.
    EXPECT_EQ(Exec("--import-code IM1-AAAA --out " + (dir / "x.json").string()), 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "x.json"));
    EXPECT_EQ(Exec("--import-code IM1-AAAA"), 2) << "--import-code needs --out";
    // A shipped stage has a code; a file that is no map has none.
    EXPECT_EQ(Exec("--export-code " + std::string(IRONMOOR_SOURCE_DIR) + "/assets/Maps/Map7.json >/dev/null"), 0);
    std::ofstream(dir / "bad.json") << "{\"width\": 56}";
    EXPECT_EQ(Exec("--export-code " + (dir / "bad.json").string()), 2);
    EXPECT_EQ(Exec("--edit " + (dir / "bad.json").string()), 2);
}

}  // namespace
}  // namespace testing_support
