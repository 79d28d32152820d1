// The player's stage files: names, what is saved and refused, broken files listed but not played,
// renames that would overwrite refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "battle/StageEditor.h"
#include "battle/StageLibrary.h"
#include "support/ScratchDir.h"

namespace {

// The refused names each break one rule: empty text, a space at either end, a double space, lower
// case, path characters, a hyphen. The last one is made of legal letters throughout, so its length
// of 17 is what refuses it.
TEST(StageLibrary, NamesAreLettersDigitsAndSingleSpaces) {
    const struct {
        const char* name;
        bool valid;
    } cases[] = {{"STAGE 1", true}, {"A", true},        {"RIVER 12 X", true},        {"", false},
                 {" STAGE", false}, {"STAGE ", false},  {"TWO  SPACES", false},      {"lower", false},
                 {"../X", false},   {"STAGE-1", false}, {"ABCDEFGHIJKLMNOPQ", false}};
    for (const auto& c : cases) EXPECT_EQ(StageLibrary::ValidName(c.name), c.valid) << c.name;
    // Stem and name convert back into each other without loss: a valid name holds no hyphen and no
    // lower-case letter, so "-" can stand for the space and lower case for the capitals.
    EXPECT_EQ(StageLibrary::FileStem("RIVER 12 X"), "river-12-x");
    EXPECT_EQ(StageLibrary::NameOfStem("river-12-x"), "RIVER 12 X");
}

TEST(StageLibrary, SavesSoundStagesListsBrokenOnesAndRefusesOverwritingRenames) {
    testing_support::ScratchDir scratch("stage-library");
    StageLibrary library(scratch.Path(), IRONMOOR_ASSETS_DIR);
    std::string error;
    stagerules::StageEditor editor;
    EXPECT_EQ(library.FreeName(), "STAGE 1");
    ASSERT_TRUE(library.Save("STAGE 1", editor.Map(), error)) << error;
    EXPECT_EQ(library.FreeName(), "STAGE 2");
    // The brick lies in the free area of the left spawn, so from here on the editor's map is
    // unsound. The copy saved as STAGE 1 was taken before it.
    editor.Paint(5, 2, stagerules::Material::Brick, 1);
    EXPECT_FALSE(library.Save("STAGE 2", editor.Map(), error)) << "a stage with problems";
    // The bare stage is sound, which leaves the lower-case name as the reason for the refusal.
    EXPECT_FALSE(library.Save("bad name", stagerules::BareStage(), error));
    // "broken" is a stem that a stage name gives, so this file is listed, but without a map
    // because its document is incomplete. The next file's capitals and spaces can come from no
    // stage name.
    std::ofstream(library.Folder() / "broken.json") << "{\"width\": 56}";
    std::ofstream(library.Folder() / "Not A Stage.json") << "{}";

    const auto entries = library.List();
    ASSERT_EQ(entries.size(), 2u) << "a file that no stage name gives is not listed";
    EXPECT_EQ(entries[0].name, "BROKEN");
    EXPECT_FALSE(entries[0].map);
    EXPECT_EQ(entries[1].name, "STAGE 1");
    ASSERT_TRUE(entries[1].map);
    EXPECT_EQ(*entries[1].map, stagerules::BareStage());

    // The target is the file that cannot be read: a broken stage is protected from overwriting as
    // much as a sound one.
    EXPECT_FALSE(library.Rename("STAGE 1", "BROKEN", error)) << "would overwrite";
    EXPECT_TRUE(library.Rename("STAGE 1", "FORT", error)) << error;
    EXPECT_TRUE(std::filesystem::exists(library.Folder() / "fort.json"));
    EXPECT_TRUE(library.Delete("BROKEN"));
    EXPECT_EQ(library.List().size(), 1u);
}

}  // namespace
