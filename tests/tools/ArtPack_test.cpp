// Tests of the art packer: the source format, tiles, packing, and the shipped atlas files.
#include <gtest/gtest.h>

#include <unistd.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "artpack/ArtBook.h"
#include "artpack/ArtError.h"
#include "artpack/ArtPack.h"
#include "artpack/ArtSourceParser.h"
#include "artpack/AtlasPacker.h"
#include "artpack/PngFile.h"
#include "artpack/TileSet.h"

namespace {

using artpack::ArtBook;
using artpack::ArtError;
using artpack::ArtSourceParser;
using artpack::PixelImage;
using artpack::Rgba;
namespace fs = std::filesystem;

const fs::path kRepo = IRONMOOR_SOURCE_DIR;
const fs::path kArtDir = kRepo / "assets" / "art";

// Reads in binary mode so that comparisons with freshly packed text are byte for byte.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parses the text as a file called test.pix in group "test", which is why origins and error
// messages in these tests begin with "test.pix:".
ArtBook ParseOne(const std::string& text) {
    ArtBook book;
    ArtSourceParser::Parse(text, "test.pix", "test", book);
    return book;
}

const char* kTwoColours = R"(palette p
  . none
  r #ff0000 red
  g #00ff0080 half green
end
)";

TEST(ArtSourceParser, DrawsASpriteFromItsPaletteAndRecoloursByCharacter) {
    const ArtBook book = ParseOne(std::string(kTwoColours) + R"(
# a comment between blocks
sprite dot_1 pivot 0.25 0.75
r.
.g
end
palette blue
  r #0000ff
end
recolour blue_* from dot_* with blue
)");
    ASSERT_EQ(book.Sprites().size(), 2u);
    const artpack::SpriteDef* dot = book.FindSprite("dot_1");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->image.Width(), 2);
    EXPECT_EQ(dot->image.Height(), 2);
    EXPECT_EQ(dot->image.Get(0, 0), (Rgba{255, 0, 0, 255}));
    // The palette maps "." to none, which gives a pixel with all four channels zero.
    EXPECT_EQ(dot->image.Get(1, 0), Rgba{});
    EXPECT_EQ(dot->image.Get(1, 1), (Rgba{0, 255, 0, 128}));
    EXPECT_DOUBLE_EQ(dot->pivotX, 0.25);
    EXPECT_DOUBLE_EQ(dot->pivotY, 0.75);
    EXPECT_EQ(dot->origin, "test.pix:8");
    const artpack::SpriteDef* blue = book.FindSprite("blue_1");
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->image.Get(0, 0), (Rgba{0, 0, 255, 255}));
    // The blue palette redefines only "r", so the "g" pixel comes through the recolour unchanged,
    // half transparency included. The pivot is carried over as well.
    EXPECT_EQ(blue->image.Get(1, 1), dot->image.Get(1, 1));
    EXPECT_DOUBLE_EQ(blue->pivotX, 0.25);
}

// The star stands for the rest of the name, so tank_1_0 and tank_1_1 become tank_2_0 and tank_2_1.
// A recolour without a star makes a single sprite, and without a "with" palette it is a plain
// copy.
TEST(ArtSourceParser, RecolourKeepsTheRestOfTheNameAndTheUntouchedColours) {
    const ArtBook book = ParseOne(std::string(kTwoColours) + R"(
sprite tank_1_0
rg
end
sprite tank_1_1
gr
end
palette dark
  r #400000
end
recolour tank_2_* from tank_1_* with dark
recolour copy from tank_1_0
animation Tank-2 fps 8 loop tank_2_0 tank_2_1
)");
    const artpack::SpriteDef* second = book.FindSprite("tank_2_1");
    ASSERT_NE(second, nullptr);
    // tank_1_1 is drawn "gr": the green on the left is not in the dark palette and stays, while
    // the red on the right becomes #400000, whose red channel is 64.
    EXPECT_EQ(second->image.Get(0, 0), (Rgba{0, 255, 0, 128}));
    EXPECT_EQ(second->image.Get(1, 0), (Rgba{64, 0, 0, 255}));
    ASSERT_NE(book.FindSprite("tank_2_0"), nullptr);
    EXPECT_EQ(book.FindSprite("copy")->image, book.FindSprite("tank_1_0")->image);
    ASSERT_EQ(book.Animations().size(), 1u);
    EXPECT_EQ(book.Animations()[0].frames, (std::vector<std::string>{"tank_2_0", "tank_2_1"}));
    // Frames may name sprites that exist only through a recolour, as both of these do.
    EXPECT_NO_THROW(book.CheckAnimationFrames());
}

// Both calls fill the same book, and the second text defines no palette of its own: it picks up p,
// left there by the first, with "use p". The sprite's group comes from the file it was drawn in,
// not from the file of its palette.
TEST(ArtSourceParser, PalettesCarryOverToLaterFiles) {
    ArtBook book;
    ArtSourceParser::Parse(kTwoColours, "a.pix", "a", book);
    ArtSourceParser::Parse("use p\nsprite x\nr\nend\n", "b.pix", "b", book);
    ASSERT_NE(book.FindSprite("x"), nullptr);
    EXPECT_EQ(book.FindSprite("x")->group, "b");
}

// One faulty source: `what` labels the case in the test output, and `message` is text that the
// error has to contain.
struct BadSource {
    const char* what;
    std::string text;
    std::string message;
};

// GoogleTest finds this by argument type, so a failing case prints its short label and not the raw
// contents of the struct.
void PrintTo(const BadSource& source, std::ostream* out) { *out << source.what; }

class ArtSourceParserErrors : public testing::TestWithParam<BadSource> {};

// The expected message is searched for inside the error, so a case may give just its beginning, as
// "test.pix:1: no palette" does. Any exception other than ArtError escapes the handler and fails
// the test.
TEST_P(ArtSourceParserErrors, NameTheFileLineAndFault) {
    try {
        ParseOne(GetParam().text);
        FAIL() << "no error for " << GetParam().what;
    } catch (const ArtError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ArtSourceParserErrors,
    testing::Values(BadSource{"unknown character", std::string(kTwoColours) + "sprite s\nrx\nend\n",
                              "test.pix:7: character 'x' in column 2 is not in the palette"},
                    BadSource{"ragged rows", std::string(kTwoColours) + "sprite s\nrr\nr\nend\n",
                              "test.pix:8: row is 1 wide, expected 2"},
                    BadSource{"unclosed sprite", std::string(kTwoColours) + "sprite s\nrr\n",
                              "test.pix:6: sprite s has no closing \"end\""},
                    BadSource{"sprite before any palette", "sprite s\nr\nend\n", "test.pix:1: no palette"},
                    BadSource{"duplicate sprite", std::string(kTwoColours) + "sprite s\nr\nend\nsprite s\nr\nend\n",
                              "test.pix:9: sprite \"s\" is already defined at test.pix:6"},
                    BadSource{"bad colour", "palette p\n  r #ff00zz\nend\n", "test.pix:2: bad colour"},
                    BadSource{"pivot out of range", std::string(kTwoColours) + "sprite s pivot 2 0\nr\nend\n",
                              "test.pix:6: pivot values must lie in 0..1"},
                    BadSource{"recolour of nothing", std::string(kTwoColours) + "recolour a_* from b_*\n",
                              "test.pix:6: no sprite matches \"b_*\""},
                    BadSource{"unknown keyword", "draw something\n", "test.pix:1: unknown keyword \"draw\""},
                    BadSource{"animation without frames", "animation Buzz fps 8 once\n",
                              "test.pix:1: expected \"animation STATE fps N loop|once FRAME...\""}));

// Parsing happens outside the EXPECT_THROW and has to succeed: a missing frame is found only by
// CheckAnimationFrames, once the whole book has been read.
TEST(ArtBook, AnimationNamingAMissingSpriteIsAnError) {
    const ArtBook book = ParseOne(std::string(kTwoColours) + "animation Buzz fps 8 once nothing\n");
    EXPECT_THROW(book.CheckAnimationFrames(), ArtError);
}

// A book with one 8 x 8 picture whose quarters are told apart by their red channel.
ArtBook BookWithQuarters(const std::string& tiles) {
    // Four rows of "aaaabbbb" over four of "ccccdddd" give 4 x 4 quarters with red 1 and 2 on top,
    // 3 and 4 below. One pixel is then enough to tell which quarter a tile was cut from.
    std::string rows;
    for (int y = 0; y < 8; ++y) rows += y < 4 ? "aaaabbbb\n" : "ccccdddd\n";
    return ParseOne(
        "palette q\n a #010000\n b #020000\n c #030000\n d #040000\nend\n"
        "sprite block\n" +
        rows + "end\n" + tiles);
}

TEST(TileSet, SplitGroupsGiveQuartersAndWholeGroupsTheAnchoredPicture) {
    ArtBook book = BookWithQuarters("tiles 9 block split\ntiles 11 block whole\n");
    // Build does two things: it returns the sheet, and it adds the tile_N sprites to the book that
    // the checks below look up. That is why the book is not const.
    const PixelImage sheet = artpack::TileSet::Build(book);
    EXPECT_EQ(sheet.Width(), 56);
    EXPECT_EQ(sheet.Height(), 16);
    // All three arrays run in the same order: top left, top right, bottom left, bottom right. A
    // group anchored at v therefore covers v, v + 1, v + 14 and v + 15.
    const int reds[4] = {1, 2, 3, 4};
    const int splitValues[4] = {9, 10, 23, 24};
    const int wholeValues[4] = {11, 12, 25, 26};
    for (int q = 0; q < 4; ++q) {
        const artpack::SpriteDef* piece = book.FindSprite("tile_" + std::to_string(splitValues[q]));
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->image.Width(), 4);
        EXPECT_EQ(piece->image.Get(0, 0).r, reds[q]);
        EXPECT_DOUBLE_EQ(piece->pivotX, 0.5);
        // In a whole group each of the four values carries the full 8 x 8 picture, not a quarter.
        // Its pivot of 0.25, 0.75 is the centre of the top left quarter when y is measured
        // upwards.
        const artpack::SpriteDef* whole = book.FindSprite("tile_" + std::to_string(wholeValues[q]));
        EXPECT_EQ(whole->image.Width(), 8);
        EXPECT_DOUBLE_EQ(whole->pivotX, 0.25);
        EXPECT_DOUBLE_EQ(whole->pivotY, 0.75);
        // The sheet holds quarters for whole groups too. Value 25 has index 24, so it lies in
        // column 10 of row 1, at pixel 40, 4, and must show the bottom left quarter with red 3.
        const int index = wholeValues[q] - 1;
        EXPECT_EQ(sheet.Get((index % 14) * 4, (index / 14) * 4).r, reds[q]) << wholeValues[q];
    }
    // Values outside every group still get a sprite, a fully transparent one, so each number from
    // 1 to 56 can be looked up; 57 is past the end.
    const artpack::SpriteDef* blank = book.FindSprite("tile_1");
    ASSERT_NE(blank, nullptr);
    EXPECT_TRUE(blank->image.IsTransparent());
    EXPECT_NE(book.FindSprite("tile_56"), nullptr);
    EXPECT_EQ(book.FindSprite("tile_57"), nullptr);
}

TEST(TileSet, MisplacedGroupsAreErrors) {
    // Values 14 and 42 stand in the last of the 14 columns, where a group has no room to its
    // right. Groups at 9 and 10 would both claim 10 and 24. The last case names a picture that the
    // book does not hold.
    for (const char* tiles : {"tiles 14 block whole\n", "tiles 42 block whole\n",
                              "tiles 9 block split\ntiles 10 block whole\n", "tiles 9 nothing split\n"}) {
        ArtBook book = BookWithQuarters(tiles);
        EXPECT_THROW(artpack::TileSet::Build(book), ArtError) << tiles;
    }
}

TEST(AtlasPacker, SharesIdenticalPicturesAndKeepsOthersApart) {
    // c is recoloured from a without a palette, so the two pictures are identical, while a, b and
    // d differ in size as well as in pixels.
    ArtBook book = ParseOne(std::string(kTwoColours) +
                            "sprite a\nrrr\nrrr\nend\nsprite b\ngg\nend\nrecolour c from a\n"
                            "sprite d\nrg\ngr\nend\n");
    const artpack::PackedAtlas atlas = artpack::AtlasPacker::Pack(book.Sprites(), 8, 1);
    EXPECT_EQ(atlas.rects.at("a"), atlas.rects.at("c"));
    std::vector<std::string> distinct = {"a", "b", "d"};
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        const artpack::AtlasRect& r = atlas.rects.at(distinct[i]);
        const PixelImage& image = book.FindSprite(distinct[i])->image;
        // Cropping the atlas at the recorded rectangle has to give back the source picture, which
        // checks position and pixels together.
        EXPECT_EQ(atlas.image.Crop(r.x, r.y, r.w, r.h), image) << distinct[i];
        for (std::size_t j = i + 1; j < distinct.size(); ++j) {
            const artpack::AtlasRect& o = atlas.rects.at(distinct[j]);
            // The strict comparisons demand at least one free pixel between pictures. One at x 0
            // with width 3 ends before column 3, so a neighbour on its right has to start at
            // column 4 or later; starting at 3 would count as touching.
            const bool apart = r.x + r.w < o.x || o.x + o.w < r.x || r.y + r.h < o.y || o.y + o.h < r.y;
            EXPECT_TRUE(apart) << distinct[i] << " touches " << distinct[j];
        }
    }
}

// Every name the game asks the atlas for.
std::vector<std::string> RequiredSprites() {
    // The numbered families are generated: 56 tiles, 8 player frames, 50 enemy frames and 7 gifts.
    // Enemy names put kind before look before frame, so Enemy5_5_1 is the last of them. Single
    // pictures are listed by hand, and a new one has to be added there to be checked.
    std::vector<std::string> names;
    for (int v = 1; v <= 56; ++v) names.push_back("tile_" + std::to_string(v));
    for (int level = 1; level <= 4; ++level)
        for (int frame = 0; frame < 2; ++frame)
            names.push_back("player_l" + std::to_string(level) + "_" + std::to_string(frame));
    for (int kind = 1; kind <= 5; ++kind)
        for (int look = 1; look <= 5; ++look)
            for (int frame = 0; frame < 2; ++frame)
                names.push_back("Enemy" + std::to_string(kind) + "_" + std::to_string(look) + "_" +
                                std::to_string(frame));
    for (int gift = 0; gift <= 6; ++gift) names.push_back("gift_" + std::to_string(gift));
    for (const char* name : {"bullet",
                             "castle",
                             "castle_dead",
                             "door_left",
                             "door_right",
                             "door_top",
                             "door_bottom",
                             "banner",
                             "hud_enemy",
                             "hud_life",
                             "hud_flag",
                             "btn_pause",
                             "btn_sound_on",
                             "btn_sound_off",
                             "btn_joystick_on",
                             "btn_joystick_off",
                             "btn_menu",
                             "btn_fire",
                             "btn_start",
                             "btn_random",
                             "btn_next_page",
                             "btn_prev_page",
                             "btn_close",
                             "btn_yes",
                             "btn_no",
                             "btn_video",
                             "btn_wide",
                             "btn_wide_pressed",
                             "joystick_base",
                             "joystick_knob",
                             "dpad_up",
                             "dpad_down",
                             "dpad_left",
                             "dpad_right",
                             "popup_frame",
                             "popup_title_pause",
                             "popup_title_gameover",
                             "popup_title_win",
                             "level_locked",
                             "level_unlocked",
                             "level_current",
                             "page_dot_on",
                             "page_dot_off",
                             "boost_arrow",
                             "boost_item_frame",
                             "boost_check",
                             "promo_frame",
                             "promo_frame_small",
                             "logo"})
        names.push_back(name);
    return names;
}

// An animation state the atlas must define; both frame limits are inclusive, so equal limits ask
// for an exact count.
struct RequiredAnimation {
    std::string state;
    bool loop;
    std::size_t minFrames;
    std::size_t maxFrames;
};

std::vector<RequiredAnimation> RequiredAnimations() {
    std::vector<RequiredAnimation> states = {{"Buzz", false, 3, 4},      {"Buzz2", false, 5, 6},
                                             {"InitTank", true, 4, 4},   {"Protect", true, 2, 2},
                                             {"Arrow_Idle", true, 1, 2}, {"Arrow_Active", true, 2, 4}};
    // State names join their numbers with a hyphen, as in Tank1-2 or Enemy3-4, whereas the sprite
    // names above use underscores.
    for (int level = 1; level <= 4; ++level) states.push_back({"Tank1-" + std::to_string(level), true, 2, 2});
    for (int kind = 1; kind <= 5; ++kind)
        for (int look = 1; look <= 5; ++look)
            states.push_back({"Enemy" + std::to_string(kind) + "-" + std::to_string(look), true, 2, 4});
    return states;
}

class ShippedAtlas : public testing::Test {
protected:
    // Runs anew for each test of the fixture. JSON that does not parse throws here, which fails
    // the test before its body starts.
    void SetUp() override {
        document = nlohmann::json::parse(ReadFile(kArtDir / "atlas.json"));
        atlas = artpack::PngFile::Load(kArtDir / "atlas.png");
    }
    nlohmann::json document;
    PixelImage atlas;
};

TEST_F(ShippedAtlas, NamesEverySpriteTheGameUsesInsideThePicture) {
    const nlohmann::json& sprites = document.at("sprites");
    // The first loop asks that every required name is present; the second then checks every sprite
    // in the document, including those that no list here requires.
    for (const std::string& name : RequiredSprites()) {
        ASSERT_TRUE(sprites.contains(name)) << name;
    }
    for (const auto& [name, s] : sprites.items()) {
        const int x = s.at("x"), y = s.at("y"), w = s.at("w"), h = s.at("h");
        // A rectangle may end exactly at the picture's edge, since x + w is the first column after
        // it, but it may not be empty.
        EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= atlas.Width() && y + h <= atlas.Height()) << name;
        const double px = s.at("pivot").at(0), py = s.at("pivot").at(1);
        EXPECT_TRUE(px >= 0 && px <= 1 && py >= 0 && py <= 1) << name;
    }
    // The size stored in the document has to match the real picture, or the two files come from
    // different packs.
    EXPECT_EQ(document.at("size"), nlohmann::json::array({atlas.Width(), atlas.Height()}));
}

TEST_F(ShippedAtlas, HasEveryAnimationWithFramesThatExist) {
    const nlohmann::json& animations = document.at("animations");
    for (const RequiredAnimation& required : RequiredAnimations()) {
        ASSERT_TRUE(animations.contains(required.state)) << required.state;
        const nlohmann::json& animation = animations.at(required.state);
        EXPECT_EQ(animation.at("loop").get<bool>(), required.loop) << required.state;
        EXPECT_GT(animation.at("fps").get<int>(), 0);
        const std::size_t count = animation.at("frames").size();
        // The count is checked against the range of this state: Buzz passes with 3 or 4 frames,
        // InitTank with exactly 4.
        EXPECT_TRUE(count >= required.minFrames && count <= required.maxFrames) << required.state;
    }
    // Goes over every animation in the document, required or not, so that no frame name is left
    // without a sprite.
    for (const auto& [state, animation] : animations.items())
        for (const auto& frame : animation.at("frames"))
            EXPECT_TRUE(document.at("sprites").contains(frame.get<std::string>())) << state;
}

TEST_F(ShippedAtlas, SizesFollowFourPixelsACell) {
    struct Size {
        const char* name;
        int w, h;
        double px, py;
    };
    // Tiles 9 and 24 belong to a split group and are one cell each. Tiles 11, 28, 30 and 56 belong
    // to whole groups, so they are two cells wide with the off-centre pivot, even when they are
    // the group's last value. Tanks are three cells wide (12 pixels), the castle is four (16), and
    // tile_1 is a blank of one cell.
    for (const Size& expected :
         {Size{"tile_9", 4, 4, 0.5, 0.5}, Size{"tile_24", 4, 4, 0.5, 0.5}, Size{"tile_11", 8, 8, 0.25, 0.75},
          Size{"tile_28", 8, 8, 0.25, 0.75}, Size{"tile_56", 8, 8, 0.25, 0.75}, Size{"tile_30", 8, 8, 0.25, 0.75},
          Size{"player_l1_0", 12, 12, 0.5, 0.5}, Size{"Enemy5_5_1", 12, 12, 0.5, 0.5}, Size{"castle", 16, 16, 0.5, 0.5},
          Size{"castle_dead", 16, 16, 0.5, 0.5}, Size{"tile_1", 4, 4, 0.5, 0.5}}) {
        const nlohmann::json& s = document.at("sprites").at(expected.name);
        EXPECT_EQ(s.at("w").get<int>(), expected.w) << expected.name;
        EXPECT_EQ(s.at("h").get<int>(), expected.h) << expected.name;
        EXPECT_DOUBLE_EQ(s.at("pivot").at(0).get<double>(), expected.px) << expected.name;
        EXPECT_DOUBLE_EQ(s.at("pivot").at(1).get<double>(), expected.py) << expected.name;
    }
}

// The battle shows each door half at 4/3, so 168 x 84 halves shut over exactly the 6.72-unit
// map; an open pixel would show the battlefield through the shut door.
TEST_F(ShippedAtlas, DoorHalvesAreOpaqueAndHalfTheMapEach) {
    // The arithmetic behind the sizes: 168 at 4/3 is 224 pixels, the same as 56 cells of 4, and
    // two halves of 84 at 4/3 add up to 224 in height.
    for (const char* name : {"door_top", "door_bottom"}) {
        const nlohmann::json& s = document.at("sprites").at(name);
        ASSERT_EQ(s.at("w").get<int>(), 168) << name;
        ASSERT_EQ(s.at("h").get<int>(), 84) << name;
        const PixelImage half = atlas.Crop(s.at("x"), s.at("y"), 168, 84);
        // ASSERT stops at the first pixel that is not opaque; a door that is wrong throughout
        // would otherwise report up to 14112 failures.
        for (int y = 0; y < half.Height(); ++y)
            for (int x = 0; x < half.Width(); ++x)
                ASSERT_EQ(int{half.Get(x, y).a}, 255) << name << " at " << x << ", " << y;
    }
}

// Checks the sheet against the atlas, value by value: both have to show the same 4 x 4 pixels, and
// an entry may be blank only if its value lies in no group.
TEST_F(ShippedAtlas, TileSheetHoldsEntryVMinusOneOfEveryValue) {
    const PixelImage sheet = artpack::PngFile::Load(kArtDir / "tilesheet.png");
    ASSERT_EQ(sheet.Width(), 14 * 4);
    ASSERT_EQ(sheet.Height(), 4 * 4);
    // First values of the groups of bricks, steel, water, trees and the second water.
    const int groups[] = {9, 11, 13, 15, 41};
    std::set<int> drawn;
    // The five groups do not overlap, so this collects 20 values; the other 36 must be
    // transparent.
    for (int first : groups) drawn.insert({first, first + 1, first + 14, first + 15});
    for (int v = 1; v <= 56; ++v) {
        // Entry v sits at index v - 1, counted row by row: value 30 has index 29, which is column
        // 1 of row 2, at pixel 4, 8.
        const PixelImage entry = sheet.Crop(((v - 1) % 14) * 4, ((v - 1) / 14) * 4, 4, 4);
        const nlohmann::json& s = document.at("sprites").at("tile_" + std::to_string(v));
        PixelImage sprite = atlas.Crop(s.at("x"), s.at("y"), s.at("w"), s.at("h"));
        // Sprites of whole groups are 8 wide and have to be cut down before they can be compared;
        // split and blank tiles are already one cell.
        if (sprite.Width() == 8) {
            // the value's own quarter of its group's picture
            for (int first : groups) {
                // Value 30 in the group at 15 is 15 further on: 15 % 14 = 1 and 15 / 14 = 1, so
                // the bottom right quarter at 4, 4 is cut. A value matches one group at most, so
                // the sprite is never cropped twice.
                if (v == first || v == first + 1 || v == first + 14 || v == first + 15)
                    sprite = sprite.Crop((v - first) % 14 * 4, (v - first) / 14 * 4, 4, 4);
            }
        }
        EXPECT_EQ(entry, sprite) << "tile " << v;
        EXPECT_EQ(entry.IsTransparent(), drawn.count(v) == 0) << "tile " << v;
    }
}

TEST(ShippedTileset, OpensTheTileSheetInTheMapEditor) {
    pugi::xml_document tsx;
    ASSERT_TRUE(tsx.load_file((kRepo / "assets" / "Maps" / "ironmoor-tiles.tsx").c_str()));
    // If the file had no tileset element, pugixml would return an empty node whose attributes read
    // as 0, so the checks below would fail without a crash.
    const pugi::xml_node tileset = tsx.child("tileset");
    EXPECT_EQ(tileset.attribute("tilewidth").as_int(), 4);
    EXPECT_EQ(tileset.attribute("tileheight").as_int(), 4);
    EXPECT_EQ(tileset.attribute("columns").as_int(), 14);
    // These numbers have to agree with the sheet checked above: 14 columns of 4 pixels make its
    // width of 56, and 56 tiles in 14 columns make its 4 rows.
    EXPECT_EQ(tileset.attribute("tilecount").as_int(), 56);
    // The path is relative to the folder of the .tsx file, assets/Maps, and so leads to
    // assets/art.
    EXPECT_STREQ(tileset.child("image").attribute("source").as_string(), "../art/tilesheet.png");
}

// Packs the repository's art sources again and compares the outcome with the committed files, so a
// change to the sources without a new pack fails here.
TEST(ShippedArt, IsUpToDateWithItsSources) {
    // The process id keeps test processes running side by side out of each other's output folder.
    const fs::path out = fs::temp_directory_path() / ("ironmoor-artpack-" + std::to_string(::getpid()));
    artpack::ArtPackPaths paths = artpack::ArtPackPaths::ForRepository(out);
    // Only the output goes to the temporary folder; the sources read are the repository's own.
    paths.sourceDir = kArtDir / "src";
    paths.contactSheetFile.clear();
    const artpack::ArtPackResult fresh = artpack::ArtPack::Run(paths);
    // The document and the tileset are compared as exact text, the two pictures as decoded images.
    // EXPECT lets all four comparisons report in one run and still reaches the removal of the
    // folder below.
    EXPECT_EQ(fresh.atlasDocument, ReadFile(kArtDir / "atlas.json")) << "run artpack and commit assets/art";
    EXPECT_EQ(fresh.atlas.image, artpack::PngFile::Load(kArtDir / "atlas.png"));
    EXPECT_EQ(fresh.tileSheet, artpack::PngFile::Load(kArtDir / "tilesheet.png"));
    EXPECT_EQ(ReadFile(paths.tilesetFile), ReadFile(kRepo / "assets" / "Maps" / "ironmoor-tiles.tsx"));
    fs::remove_all(out);
}

}  // namespace
