// Colour tags and line breaks of labels.
#include <gtest/gtest.h>

#include "platform/ui/RichText.h"

using namespace platform;

namespace {
// The value the name yellow stands for, which is not pure (1, 1, 0).
constexpr Color kYellow{1, 0.92f, 0.016f, 1};
}

TEST(RichTextTest, SplitsColouredRunsAndLines) {
    // The first break is a real newline, the second a backslash followed by n; both split.
    auto lines = ParseRichText("Get <color=yellow>Install</color> now\nsecond\\nthird");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (TextLine{{"Get ", std::nullopt}, {"Install", kYellow}, {" now", std::nullopt}}));
    EXPECT_EQ(lines[1], (TextLine{{"second", std::nullopt}}));
    EXPECT_EQ(lines[2], (TextLine{{"third", std::nullopt}}));
}

TEST(RichTextTest, NestedHexAndBrokenTags) {
    // The closing tag after b restores the outer colour, and the surplus one vanishes. Tags not
    // understood stay as text and join the run around them.
    auto lines = ParseRichText("<color=#FF000080>a<color=blue>b</color>c</color></color><b>d<color=nope>e");
    ASSERT_EQ(lines.size(), 1u);
    Color halfRed{1, 0, 0, 128 / 255.0f};
    EXPECT_EQ(
        lines[0],
        (TextLine{{"a", halfRed}, {"b", Color{0, 0, 1, 1}}, {"c", halfRed}, {"<b>d<color=nope>e", std::nullopt}}));
}

TEST(RichTextTest, EmptyLinesAreKept) {
    auto lines = ParseRichText("\n\n");
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[1].empty());
    // Five hex digits make no colour; names ignore the capital.
    EXPECT_EQ(ParseColorName("#12345"), std::nullopt);
    EXPECT_EQ(ParseColorName("Yellow"), kYellow);
}
