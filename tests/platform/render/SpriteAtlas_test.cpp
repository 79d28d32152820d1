// The atlas index: sprite rectangles and pivots as the art packer writes them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/render/AnimationLibrary.h"
#include "platform/render/SpriteAtlas.h"

using namespace platform;

// Checks that an atlas document becomes named rectangles with pivots, that a bad document leaves
// the atlas empty, and that the project's own atlas agrees with its animations. The first two
// tests parse text written in place, while the last reads the asset file and passes the same text
// to both the atlas and the animation library.
TEST(SpriteAtlasTest, ReadsRectanglesAndPivots) {
    SpriteAtlas atlas;
    ASSERT_TRUE(atlas.LoadFromJson(R"({"image": "atlas.png", "size": [64, 8], "sprites": {
        "brick": {"x": 0, "y": 0, "w": 4, "h": 4, "pivot": [0.5, 0.5]},
        "steel": {"x": 9, "y": 1, "w": 8, "h": 8, "pivot": [0.25, 0.75]},
        "plain": {"x": 20, "y": 0, "w": 2, "h": 3}}})"));
    const SpriteFrame* steel = atlas.Find("steel");
    ASSERT_NE(steel, nullptr);
    EXPECT_EQ(steel->x, 9);
    EXPECT_EQ(steel->y, 1);
    EXPECT_EQ(steel->w, 8);
    EXPECT_EQ(steel->pivot, (Vec2{0.25f, 0.75f}));
    // "plain" gives no pivot in the document, so it gets the centre.
    EXPECT_EQ(atlas.Find("plain")->pivot, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(atlas.Find("nope"), nullptr);
    // Names come back in alphabetical order, not in the document's order, where "steel" precedes
    // "plain".
    EXPECT_EQ(atlas.Names(), (std::vector<std::string>{"brick", "plain", "steel"}));
}

TEST(SpriteAtlasTest, RefusesMalformedDocumentsWhole) {
    // In turn: a list at the top, sprites that are not an object, a zero width, a missing height,
    // and a pivot with one number instead of two.
    for (const char* bad : {"[]", R"({"sprites": 3})", R"({"sprites": {"a": {"x": 0, "y": 0, "w": 0, "h": 4}}})",
                            R"({"sprites": {"a": {"x": 0, "y": 0, "w": 2}}})",
                            R"({"sprites": {"a": {"x": 0, "y": 0, "w": 2, "h": 2, "pivot": [1]}}})"}) {
        SpriteAtlas atlas;
        EXPECT_FALSE(atlas.LoadFromJson(bad)) << bad;
        EXPECT_EQ(atlas.Size(), 0u);
    }
}

TEST(SpriteAtlasTest, TheShippedAtlasReadsAndItsAnimationsUseItsSprites) {
    std::ifstream in(std::string(IRONMOOR_SOURCE_DIR) + "/assets/art/atlas.json");
    if (!in) GTEST_SKIP() << "no atlas yet";
    std::stringstream text;
    text << in.rdbuf();
    SpriteAtlas atlas;
    AnimationLibrary library;
    ASSERT_TRUE(atlas.LoadFromJson(text.str()));
    ASSERT_TRUE(library.LoadFromJson(text.str()));
    // Looks up each frame name of each animation in the atlas, so a sprite renamed or removed
    // without its animation is reported with the state that uses it.
    for (const auto& state : library.States())
        for (const auto& frame : library.Find(state)->frames)
            EXPECT_NE(atlas.Find(frame), nullptr) << state << ": " << frame;
}
