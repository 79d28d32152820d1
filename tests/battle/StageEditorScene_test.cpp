// The stage editor's scene driven as a player would: painting with the cursor keys (which never
// move a button's focus) and by dragging, the tools by keys, undo, the problems that stop a save,
// a test-play that records nothing of the campaign and comes back to the edit, a pasted code that
// fails with one message, and "My stages" (list, rename, delete after the popup).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "battle/Block.h"
#include "battle/CustomStage.h"
#include "battle/GamePopup.h"
#include "battle/ManagerController.h"
#include "battle/MyStagesPage.h"
#include "battle/StageCode.h"
#include "battle/StageEditorScreen.h"
#include "frontend/ConfirmPopup.h"
#include "platform/Clipboard.h"
#include "platform/DataFolder.h"
#include "platform/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"
#include "settings/Context.h"
#include "settings/DataManager.h"
#include "support/GameFixture.h"
#include "support/PixelArtScale.h"
#include "support/ScratchDir.h"

namespace testing_support {
namespace {

using platform::Key;
using stagerules::Material;

// Drives the editor through queued keys and pointer events, with saves going to a scratch
// directory. Tests call OpenEditor() first, because Screen() and Session() dereference objects
// that the scene has to provide.
class StageEditorSceneTest : public GameFixture {
protected:
    StageEditorSceneTest()
        : events(platform::EventSystem::Install(world)), scratch("editor-scene"), folder(scratch.Path()) {
        // Set before any scene is loaded, so that stage files are written under the scratch path
        // from the start.
        world.SetService<platform::DataFolder>(&folder);
        platform::Clipboard::Clear();
    }
    // The clipboard is shared by the whole process. Clearing it here as well as in the constructor
    // keeps a copied stage code from reaching another test.
    ~StageEditorSceneTest() override { platform::Clipboard::Clear(); }
    void OpenEditor() {
        world.LoadSceneNow("Editor");
        Frames(2);
    }
    // Looked up on every call, because loading a scene replaces the screen; a reference kept
    // across a load would dangle.
    StageEditorScreen& Screen() { return *world.FindObjectOfType<StageEditorScreen>(); }
    // The session is static and outlives the scene, which is how an edit can still be there after
    // a test-play.
    EditSession& Session() { return *EditSession::Current; }
    const stagerules::StageMap& Map() { return Session().editor.Map(); }
    // One frame for each change of the key. With press and release queued into the same frame, a
    // key could not be held while others are pressed.
    void Hold(Key key, bool down) {
        world.InputState().QueueKey(key, down);
        Frames(1);
    }
    void Press(Key key) {
        Hold(key, true);
        Hold(key, false);
    }
    // An empty string stands for no focus, which is what the tests expect while painting.
    std::string Focused() {
        auto* f = events.Focused();
        return f ? f->gameObject().name : "";
    }
    // A pointer in reference pixels on the map's cell (the map is 672 px from (24, 24)).
    static platform::Vec2 CellPoint(int row, int col) { return {24 + 12.0f * col + 6, 24 + 12.0f * row + 6}; }
    // Aims at the middle of a cell: row 20, column 10 gives x = 24 + 120 + 6 = 150 and y = 24 +
    // 240 + 6 = 270. Each event gets its own frame.
    void Pointer(int row, int col, platform::PointerEvent::Type type) {
        world.InputState().QueuePointer({type, CellPoint(row, col), 0});
        Frames(1);
    }
    // In the tools, the focus moved onto a named button and pressed, all by keys.
    void PressTool(const std::string& name) {
        // While painting, Enter switches to the tools; in the tools it presses the focused button.
        // The first step is therefore skipped when the tools are already open.
        if (Screen().Painting()) Press(Key::Enter);
        auto* button = world.Find(name)->GetComponent<platform::Button>();
        events.SetFocus(button);
        Press(Key::Enter);
    }

    platform::EventSystem& events;
    ScratchDir scratch;
    // Built from scratch.Path(), so it has to be declared after scratch.
    platform::DataFolder folder;
};

TEST_F(StageEditorSceneTest, CursorKeysPaintAndNeverMoveTheFocus) {
    OpenEditor();
    ASSERT_TRUE(Screen().Painting());
    // Copies of the starting cell, as the cursor moves on and the first stroke is checked again at
    // the end.
    const int row = Session().cursorRow, col = Session().cursorCol;
    // Space stays down over three steps to the right, so four cells are painted: the one under the
    // cursor and the three it moves onto.
    Hold(Key::Space, true);
    for (int i = 0; i < 3; ++i) Press(Key::Right);
    Hold(Key::Space, false);
    EXPECT_EQ(Focused(), "") << "painting, the arrows are the cursor's";
    for (int c = col; c <= col + 3; ++c) EXPECT_EQ(Session().editor.Pick(row, c), Material::Brick) << c;
    EXPECT_EQ(Session().cursorCol, col + 3);

    // The tools by keys: steel, then one stroke, and undo takes back that stroke only.
    Press(Key::Enter);
    EXPECT_FALSE(Screen().Painting());
    EXPECT_EQ(Focused(), "ButtonBrick");
    // The same key that moved the cursor now moves the focus, since the tools are open.
    Press(Key::Right);
    EXPECT_EQ(Focused(), "ButtonSteel");
    Press(Key::Enter);
    EXPECT_TRUE(Screen().Painting());
    EXPECT_EQ(Session().material, Material::Steel);
    // Two rows above the brick stroke the cell is still empty, so undoing the steel must bring
    // back Empty and not Brick.
    Press(Key::Up);
    Press(Key::Up);
    Press(Key::Space);
    EXPECT_EQ(Session().editor.Pick(Session().cursorRow, Session().cursorCol), Material::Steel);
    PressTool("ButtonUndo");
    EXPECT_EQ(Session().editor.Pick(Session().cursorRow, Session().cursorCol), Material::Empty);
    // The earlier stroke has to survive, which shows that one undo removes one stroke and not the
    // whole history.
    EXPECT_EQ(Session().editor.Pick(row, col), Material::Brick);
    // The back key leaves the tools for the map.
    Press(Key::Escape);
    EXPECT_TRUE(Screen().Painting());
    EXPECT_EQ(Focused(), "");
}

// Between two pointer events the cursor may jump many cells. The cells in between must be filled
// in, and the whole drag must count as a single step for undo.
TEST_F(StageEditorSceneTest, ADragPaintsOneStrokeWithoutGaps) {
    OpenEditor();
    Pointer(20, 10, platform::PointerEvent::Type::Down);
    Pointer(20, 30, platform::PointerEvent::Type::Move);  // one jump of twenty cells
    Pointer(20, 30, platform::PointerEvent::Type::Up);
    // Both ends included, 21 cells, although pointer events arrived at columns 10 and 30 alone.
    for (int c = 10; c <= 30; ++c) EXPECT_EQ(Session().editor.Pick(20, c), Material::Brick) << c;
    EXPECT_TRUE(Session().editor.CanUndo());
    Screen().Undo();
    // A single Undo() brings back the bare stage, so the drag was recorded as one stroke.
    EXPECT_EQ(Map(), stagerules::BareStage());
    // A drag over the fixed castle leaves it whole.
    Pointer(49, 20, platform::PointerEvent::Type::Down);
    // Columns 20 to 35 cross the castle, whose cell at column 27 is compared with the bare stage.
    Pointer(49, 35, platform::PointerEvent::Type::Move);
    Pointer(49, 35, platform::PointerEvent::Type::Up);
    EXPECT_EQ(Map().At(stagerules::StageLayer::Terrain, 49, 27),
              stagerules::BareStage().At(stagerules::StageLayer::Terrain, 49, 27));
    EXPECT_FALSE(Session().editor.HasProblems());
}

TEST_F(StageEditorSceneTest, AStageWithProblemsIsNotSavedTestedOrShared) {
    OpenEditor();
    Session().editor.Paint(5, 2, Material::Brick, 1);  // in the left spawn's free area
    // Painting through the editor bypasses the screen, which needs a frame to show the new problem
    // text.
    Frames(1);
    ASSERT_TRUE(Session().editor.HasProblems());
    auto* problems = world.Find("Problems")->GetComponent<platform::Text>();
    EXPECT_NE(problems->text.find("enemy spawn area 1"), std::string::npos) << problems->text;
    // Each tool would leave a different trace if it went ahead: a stages folder on disk, another
    // active scene, or text on the clipboard. All three are checked.
    for (const char* tool : {"ButtonSave", "ButtonTest", "ButtonCode"}) {
        PressTool(tool);
        EXPECT_EQ(world.ActiveScene(), "Editor") << tool;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Root() / "stages"));
    EXPECT_EQ(platform::Clipboard::GetText(), "");
    // Fixed, it saves, with the tile set beside it.
    Screen().Undo();
    PressTool("ButtonSave");
    EXPECT_TRUE(std::filesystem::exists(folder.Root() / "stages" / "stage-1.json"));
    EXPECT_TRUE(std::filesystem::exists(folder.Root() / "stages" / "ironmoor-tiles.tsx"));
    EXPECT_TRUE(std::filesystem::exists(folder.Root() / "stages" / "ironmoor-tiles.png"));
    EXPECT_EQ(Session().name, "STAGE 1");
}

TEST_F(StageEditorSceneTest, TestPlayRecordsNothingOfTheCampaignAndComesBack) {
    // Values that differ from those of a fresh start, so that anything the test-play writes to
    // them will show.
    DataManager::SetMaxLevel(7);
    DataManager::SetInt("State", 6);
    DataManager::SetInt("HighScore", 100);
    ManagerController::SetScore(1500);
    OpenEditor();
    Session().editor.Paint(30, 30, Material::Steel, 2);
    Session().waveRow = 3;
    PressTool("ButtonTest");
    Frames(2);
    ASSERT_EQ(world.ActiveScene(), "GameScene");
    // The steel painted at (30, 30) arrives in the battle as a block tagged "Stone".
    ASSERT_NE(Battle()->BlockAt(30, 30), nullptr) << "the battle is on the painted map";
    EXPECT_EQ(Battle()->BlockAt(30, 30)->gameObject().tag, "Stone");
    // The test-play starts from its own score of 0; the 1500 from before is expected back on
    // return to the editor.
    EXPECT_EQ(ManagerController::Score(), 0);

    StartPlay();
    // Far above the stored high score of 100, so it would replace it if the win were recorded.
    ManagerController::SetScore(9000);
    Battle()->LevelComplete();
    // The win popup takes three seconds to open, so five leave a margin.
    ASSERT_TRUE(RunUntil([&] { return Battle()->GamePopup->WinPopup->activeInHierarchy(); }, 5));
    EXPECT_EQ(DataManager::MaxLevel(), 7);
    EXPECT_EQ(DataManager::GetInt("Save", 0), 0);
    EXPECT_EQ(DataManager::GetInt("HighScore", 0), 100);

    // In a test-play Next goes back to the editor. "State" stays at 6, where a campaign win would
    // have raised it to 7.
    Battle()->GamePopup->OnButtonNextClick();
    Frames(2);
    EXPECT_EQ(world.ActiveScene(), "Editor");
    EXPECT_EQ(DataManager::GetInt("State", 0), 6);
    EXPECT_EQ(ManagerController::Score(), 1500);
    EXPECT_EQ(CustomStage::Current, nullptr);
    EXPECT_EQ(Session().editor.Pick(30, 30), Material::Steel) << "the edit is intact";
    EXPECT_TRUE(Session().editor.CanUndo());
}

TEST_F(StageEditorSceneTest, ACodeRoundTripsThroughTheClipboardAndABadOneGetsOneMessage) {
    OpenEditor();
    Session().editor.Paint(12, 12, Material::Water, 4);
    PressTool("ButtonCode");
    const std::string code = platform::Clipboard::GetText();
    // rfind with position 0 matches at the very start or not at all, so this tests the prefix.
    ASSERT_EQ(code.rfind("IM1-", 0), 0u) << code;
    // A copy, because Map() returns a reference and the Undo() that follows changes what it refers
    // to. With the painting undone, it is the paste that has to restore it.
    const stagerules::StageMap painted = Map();
    Screen().Undo();
    PressTool("ButtonPaste");
    EXPECT_EQ(Map(), painted);

    // Keeps the prefix and the length and spoils just the last two characters, so the code is
    // rejected for its content and not for its shape.
    platform::Clipboard::SetText(code.substr(0, code.size() - 2) + "zz");
    PressTool("ButtonPaste");
    Frames(2);
    auto* popup = world.FindObjectOfType<ConfirmPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->gameObject().activeInHierarchy());
    EXPECT_EQ(Map(), painted) << "a bad code changes nothing";
}

TEST_F(StageEditorSceneTest, MyStagesListsRenamesAndDeletesAfterTheQuestion) {
    OpenEditor();
    Session().editor.Paint(20, 20, Material::Trees, 4);
    Screen().Save();
    world.LoadSceneNow("MyStages");
    Frames(2);
    auto* page = world.FindObjectOfType<MyStagesPage>();
    ASSERT_EQ(page->Stages().size(), 1u);
    EXPECT_EQ(page->Stages()[0].name, "STAGE 1");
    EXPECT_EQ(world.Find("Name")->GetComponent<platform::Text>()->text, "STAGE 1");

    // "STAGE 1" becomes "STAGE 2": the marker to the last letter, one step up.
    page->StartRename();
    // The name has seven characters, so six moves take the marker from the first to the last. One
    // letter step then turns 1 into 2.
    for (int i = 0; i < 6; ++i) page->RenameMove(1);
    page->RenameLetter(1);
    page->RenameOk();
    ASSERT_EQ(page->Stages().size(), 1u);
    EXPECT_EQ(page->Stages()[0].name, "STAGE 2");
    // The file is named after the stage, so renaming moves it to stage-2.json. The list still
    // holding one entry shows that no second copy appeared.
    EXPECT_TRUE(std::filesystem::exists(folder.Root() / "stages" / "stage-2.json"));

    // Delete() asks first. Answering No leaves the stage in the list, and it takes a second
    // Delete() with Yes to remove both the entry and its file.
    page->Delete();
    Frames(2);
    ASSERT_TRUE(Tap("buttonNo"));
    Frames(2);
    EXPECT_EQ(page->Stages().size(), 1u);
    page->Delete();
    Frames(2);
    ASSERT_TRUE(Tap("buttonYes"));
    Frames(2);
    EXPECT_TRUE(page->Stages().empty());
    EXPECT_FALSE(std::filesystem::exists(folder.Root() / "stages" / "stage-2.json"));
}

TEST_F(StageEditorSceneTest, TheEditorAndMyStagesDrawTheirPixelArtAtWholeNumberScale) {
    for (const char* scene : {"Editor", "MyStages"}) {
        world.LoadSceneNow(scene);
        Frames(1);
        // Declared inside the loop, so the findings of one scene are not reported again under the
        // other.
        std::vector<std::string> offScale;
        CollectOffScale(*world.Find("Canvas"), ShippedAtlas(), offScale);
        EXPECT_TRUE(offScale.empty()) << scene << ": " << ::testing::PrintToString(offScale);
    }
}

}  // namespace
}  // namespace testing_support
