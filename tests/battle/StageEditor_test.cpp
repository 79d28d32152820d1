// The editor's painting rules (snapping, fixed cells, whole groups, undo and redo) and the share
// code: its round trip over every shipped stage and its refusal of damaged codes.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "battle/StageCode.h"
#include "battle/StageDocument.h"
#include "battle/StageEditor.h"
#include "battle/StageValidator.h"

namespace stagerules {
namespace {

TEST(StageEditor, TwoByTwoMaterialsSnapToEvenCells) {
    struct Case {
        Material Paint;
        int Row, Col, Size;
        int Top, Left, Side;  // the square that must hold the material afterwards
    };
    const Case cases[] = {
        {Material::Steel, 11, 13, 1, 10, 12, 2},  // a 1 x 1 brush of steel is a 2 x 2 group
        {Material::Water, 20, 20, 2, 20, 20, 2}, {Material::Trees, 31, 9, 4, 30, 8, 4},
        {Material::Brick, 11, 13, 1, 11, 13, 1},  // bricks go cell by cell, unsnapped
        {Material::Brick, 15, 7, 4, 15, 7, 4},
    };
    for (const Case& c : cases) {
        StageEditor editor;
        EXPECT_TRUE(editor.Paint(c.Row, c.Col, c.Paint, c.Size)) << MaterialName(c.Paint);
        int painted = 0;
        for (int row = 0; row < MapSize; ++row)
            for (int col = 0; col < MapSize; ++col) {
                const bool inside = row >= c.Top && row < c.Top + c.Side && col >= c.Left && col < c.Left + c.Side;
                if (editor.Pick(row, col) == c.Paint) ++painted;
                if (inside) {
                    EXPECT_EQ(editor.Pick(row, col), c.Paint) << MaterialName(c.Paint) << " " << row << "," << col;
                }
            }
        // The castle wall's bricks are bricks too.
        const int wall = c.Paint == Material::Brick ? 32 : 0;
        EXPECT_EQ(painted, c.Side * c.Side + wall) << MaterialName(c.Paint);
        EXPECT_TRUE(StageValidator::Check(editor.Map()).empty()) << MaterialName(c.Paint);
    }
}

TEST(StageEditor, GroupsStayWhole) {
    StageEditor editor;
    editor.Paint(20, 20, Material::Steel, 2);
    // A brick in a steel group takes the whole group away first.
    editor.Paint(21, 21, Material::Brick, 1);
    EXPECT_EQ(editor.Pick(21, 21), Material::Brick);
    for (auto [row, col] : {std::pair{20, 20}, {20, 21}, {21, 20}}) EXPECT_EQ(editor.Pick(row, col), Material::Empty);
    // Erasing one cell of a water group erases the group; trees over bricks go with an erase too.
    editor.Paint(30, 30, Material::Water, 2);
    editor.Paint(31, 30, Material::Empty, 1);
    for (auto [row, col] : {std::pair{30, 30}, {30, 31}, {31, 30}, {31, 31}})
        EXPECT_EQ(editor.Pick(row, col), Material::Empty);
    editor.Paint(40, 40, Material::Brick, 2);
    editor.Paint(40, 40, Material::Trees, 2);
    EXPECT_EQ(editor.Pick(41, 41), Material::Trees);
    editor.Paint(41, 41, Material::Empty, 1);
    EXPECT_EQ(editor.Pick(40, 40), Material::Brick);
    EXPECT_EQ(editor.Pick(41, 41), Material::Empty);
    EXPECT_TRUE(StageValidator::Check(editor.Map()).empty());
}

TEST(StageEditor, FixedCellsCannotBePainted) {
    const Cell fixedCells[] = {{0, 10},  {55, 55}, {51, 27}, {48, 24}, {53, 31},
                               {51, 21}, {52, 22}, {3, 3},   {4, 28},  {3, 52}};
    for (const Cell& cell : fixedCells) {
        EXPECT_TRUE(StageEditor::Fixed(cell.Row, cell.Col)) << cell.Row << "," << cell.Col;
        for (Material material :
             {Material::Brick, Material::Steel, Material::Water, Material::Trees, Material::Empty}) {
            StageEditor editor;
            EXPECT_FALSE(editor.Paint(cell.Row, cell.Col, material, 1)) << cell.Row << "," << cell.Col;
            EXPECT_EQ(editor.Map(), BareStage());
            EXPECT_FALSE(editor.CanUndo());
        }
    }
    // A 4 x 4 brush over the castle paints what is free around it and nothing of it.
    StageEditor editor;
    editor.Paint(46, 24, Material::Steel, 4);
    EXPECT_EQ(editor.Pick(46, 24), Material::Steel);
    EXPECT_EQ(editor.Pick(48, 24), Material::Brick);
    EXPECT_FALSE(StageEditor::Fixed(46, 24));
}

TEST(StageEditor, UndoAndRedoWorkOnWholeStrokes) {
    StageEditor editor;
    editor.Paint(10, 10, Material::Brick, 1);
    const StageMap afterFirst = editor.Map();
    editor.BeginStroke();
    for (int col = 10; col < 20; ++col) editor.Paint(20, col, Material::Steel, 2);
    editor.Paint(20, 10, Material::Steel, 2);  // painting it again changes nothing
    editor.EndStroke();
    const StageMap afterStroke = editor.Map();
    // A stroke that changes nothing is no step.
    editor.BeginStroke();
    editor.Paint(20, 10, Material::Steel, 2);
    editor.EndStroke();

    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(editor.Map(), afterFirst);
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(editor.Map(), BareStage());
    EXPECT_FALSE(editor.Undo());
    ASSERT_TRUE(editor.Redo());
    ASSERT_TRUE(editor.Redo());
    EXPECT_EQ(editor.Map(), afterStroke);
    EXPECT_FALSE(editor.Redo());
    // A new stroke after an undo drops the redo.
    editor.Undo();
    editor.Paint(30, 30, Material::Water, 1);
    EXPECT_FALSE(editor.CanRedo());
}

TEST(StageEditor, ProblemsFollowThePainting) {
    StageEditor editor;
    EXPECT_FALSE(editor.HasProblems());
    // A brick beside the left spawn, in the free area around it.
    editor.Paint(5, 2, Material::Brick, 1);
    ASSERT_TRUE(editor.HasProblems());
    EXPECT_TRUE(HasFault(editor.Problems(), FaultKind::SpawnBlocked));
    EXPECT_EQ(editor.Problems()[0].Row, 5);
    EXPECT_EQ(editor.Problems()[0].Col, 2);
    editor.Undo();
    EXPECT_FALSE(editor.HasProblems());
    // A steel line across the field shuts the spawns away from the castle.
    editor.BeginStroke();
    for (int col = 2; col < 54; col += 2) editor.Paint(20, col, Material::Steel, 2);
    editor.EndStroke();
    EXPECT_TRUE(HasFault(editor.Problems(), FaultKind::NoPath));
    // A brick in the line opens it: bricks can be shot away.
    editor.Paint(20, 14, Material::Brick, 1);
    EXPECT_FALSE(editor.HasProblems());
}

std::string ShippedMap(int stage) {
    std::ifstream in(std::string(IRONMOOR_SOURCE_DIR) + "/assets/Maps/Map" + std::to_string(stage) + ".json",
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(StageCode, EveryShippedStageRoundTrips) {
    std::size_t longest = 0;
    for (int stage = 1; stage <= 100; ++stage) {
        StageMap map;
        ASSERT_TRUE(StageDocument::Read(ShippedMap(stage), map).empty()) << stage;
        const auto code = StageCode::Write(map);
        ASSERT_TRUE(code) << stage;
        longest = std::max(longest, code->size());
        StageMap read;
        ASSERT_EQ(StageCode::Read(*code, read), CodeError::None) << stage;
        EXPECT_EQ(StageDocument::Write(read, {}), StageDocument::Write(map, {})) << stage;
    }
    EXPECT_LT(longest, StageCode::kMaxCodeLength / 2);
    // Spaces and line breaks around a pasted code do not matter.
    const std::string bare = *StageCode::Write(BareStage());
    StageMap read;
    EXPECT_EQ(StageCode::Read("  \n" + bare + "\r\n", read), CodeError::None);
    EXPECT_EQ(read, BareStage());
    EXPECT_LT(bare.size(), 60u);
}

TEST(StageCode, StagesWithProblemsHaveNoCode) {
    StageEditor editor;
    editor.Paint(5, 2, Material::Brick, 1);
    EXPECT_FALSE(StageCode::Write(editor.Map()));
}

TEST(StageCode, DamagedCodesAreRefused) {
    StageEditor editor;
    editor.Paint(10, 10, Material::Brick, 4);
    editor.Paint(20, 20, Material::Water, 4);
    const std::string good = *StageCode::Write(editor.Map());
    std::string flipped = good;
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    struct Case {
        const char* Name;
        std::string Code;
        CodeError Error;
    };
    const Case cases[] = {
        {"Empty", "", CodeError::NotACode},
        {"OtherPrefix", "XX1-" + good.substr(4), CodeError::NotACode},
        {"BadCharacter", good.substr(0, 8) + "*" + good.substr(9), CodeError::NotACode},
        {"OneCharacterMore", good + "A", CodeError::NotACode},
        // Whole bytes short (four characters are three bytes).
        {"Truncated", good.substr(0, StageCode::kPrefix.size() + (good.size() - StageCode::kPrefix.size()) / 4 * 4 - 4),
         CodeError::Damaged},
        {"PrefixOnly", std::string(StageCode::kPrefix), CodeError::Damaged},
        {"FlippedCharacter", flipped, CodeError::Damaged},
        {"TooLong", "IM1-" + std::string(StageCode::kMaxCodeLength, 'A'), CodeError::TooLong},
        // Behind a good checksum: the version, the runs and the stage itself are checked too.
        {"OtherVersion", StageCode::Seal({2, 0, 255, 0, 255, 0, 255, 16}), CodeError::OtherVersion},
        {"RunsShort", StageCode::Seal({1, 0, 255}), CodeError::BadCells},
        {"RunsOverflow", StageCode::Seal({1, 0, 255, 0, 255, 0, 255, 0, 255}), CodeError::BadCells},
        {"ZeroRun", StageCode::Seal({1, 0, 0, 0, 255, 0, 255, 0, 255, 0, 19}), CodeError::BadCells},
        {"UnusedBit", StageCode::Seal({1, 0x80, 255, 0, 255, 0, 255, 0, 19}), CodeError::BadCells},
        {"BricksInSteel", StageCode::Seal({1, 0x11, 255, 0, 255, 0, 255, 0, 19}), CodeError::BadCells},
        {"OddLength", StageCode::Seal({1, 0, 255, 0}), CodeError::BadCells},
        // Every cell empty: no castle wall, and steel all over the frame.
        {"NoWall", StageCode::Seal({1, 0, 255, 0, 255, 0, 255, 0, 19}), CodeError::BadStage},
        {"SteelEverywhere", StageCode::Seal({1, 0x10, 255, 0x10, 255, 0x10, 255, 0x10, 19}), CodeError::BadStage},
    };
    for (const Case& c : cases) {
        StageMap map = BareStage();
        map.SetBrick(30, 30);
        const StageMap before = map;
        EXPECT_EQ(StageCode::Read(c.Code, map), c.Error) << c.Name;
        EXPECT_EQ(map, before) << c.Name;
    }
}

}  // namespace
}  // namespace stagerules
