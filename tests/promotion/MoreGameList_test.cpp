/*
 * Feeds literal and generated texts to the two list readers, ReadMoreGameXml and
 * ReadMoreGame2Json, and compares what they return, with no world or network involved. Small
 * builders make list items, each table pairs a body with the expected result, and one
 * parameterised test per format runs its table. The formats differ in what a short list gives: XML
 * returns just the complete items, at most two, while JSON fills up to three entries with empty
 * ones and reports separately whether the list was readable. Both tables also hold oversized and
 * very deeply nested bodies, which must give an empty result.
 */
#include "promotion/MoreGameList.h"

#include <gtest/gtest.h>

#include <string>

#include "promotion/PromotionWeb.h"

namespace promotion {
namespace {

// The image address is the link plus ".png". The text goes in unescaped, so n must be free of
// markup.
std::string Item(const std::string& n) {
    return "<item><game>Game " + n + "</game><link>http://maker.test/" + n + "</link><image>http://maker.test/" + n +
           ".png</image></item>";
}

struct XmlCase {
    // Also used as the test's name suffix, so it must be unique in the table and made of letters
    // and digits.
    const char* name;
    std::string body;
    std::vector<std::string> games;  // the games read, in order
};

// Without this, GoogleTest would print the whole value, including bodies of several hundred
// thousand characters.
void PrintTo(const XmlCase& c, std::ostream* os) { *os << c.name; }

class MoreGameXml : public ::testing::TestWithParam<XmlCase> {};

// Only the game names are compared here; MoreGameXmlText checks the link and the image.
TEST_P(MoreGameXml, FillsUpToTwoAndStopsAtTheFirstItemItCannotRead) {
    std::vector<std::string> games;
    for (auto& entry : ReadMoreGameXml(GetParam().body)) games.push_back(entry.game);
    EXPECT_EQ(games, GetParam().games);
}

// An incomplete item ends the reading, so in ItemWithoutLinkEndsTheFilling the complete third item
// is not taken either. NotWellFormed holds two complete items and still gives none, because the
// document as a whole has to parse. LargerThanTheCap is well formed, but its padding alone is
// kMaxListBytes long, so the tags push it over.
INSTANTIATE_TEST_SUITE_P(
    Table, MoreGameXml,
    ::testing::Values(
        XmlCase{"TwoItems", "<r><list>" + Item("1") + Item("2") + "</list></r>", {"Game 1", "Game 2"}},
        XmlCase{
            "ThirdItemIgnored", "<r><list>" + Item("1") + Item("2") + Item("3") + "</list></r>", {"Game 1", "Game 2"}},
        XmlCase{"AnyRootName", "<?xml version=\"1.0\"?><anything><x>" + Item("1") + "</x></anything>", {"Game 1"}},
        XmlCase{"OnlyTheFirstChildIsTheList", "<r><a>" + Item("1") + "</a><b>" + Item("2") + "</b></r>", {"Game 1"}},
        XmlCase{"OtherElementsBetweenItemsSkipped",
                "<r><l>" + Item("1") + "<ad/>" + Item("2") + "</l></r>",
                {"Game 1", "Game 2"}},
        XmlCase{"ItemWithoutLinkEndsTheFilling",
                "<r><l>" + Item("1") + "<item><game>G</game><image>i</image></item>" + Item("3") + "</l></r>",
                {"Game 1"}},
        XmlCase{"FirstItemWithoutImageFillsNothing", "<r><l><item><game>G</game><link>l</link></item></l></r>", {}},
        XmlCase{"NotWellFormed", "<r><l>" + Item("1") + Item("2"), {}}, XmlCase{"NotXmlAtAll", "{\"data\": []}", {}},
        XmlCase{"Empty", "", {}}, XmlCase{"RootWithoutChildren", "<r/>", {}},
        XmlCase{"DeepAndUnclosed",
                [] {
                    // The readable list comes before 50000 unclosed elements, so the case shows
                    // that nothing is returned from a document that breaks later. A reader
                    // recursing once per level would also need 50000 nested calls.
                    std::string open;
                    for (int i = 0; i < 50000; ++i) open += "<d>";
                    return "<r><l>" + Item("1") + "</l>" + open;
                }(),
                {}},
        XmlCase{"DeepButWellFormed",
                [] {
                    // The nesting is balanced here, so depth is the only unusual thing; there is
                    // no item to find in it.
                    std::string open, close;
                    for (int i = 0; i < 50000; ++i) open += "<d>", close += "</d>";
                    return "<r>" + open + close + "</r>";
                }(),
                {}},
        XmlCase{"LargerThanTheCap", "<r><l>" + Item("1") + std::string(kMaxListBytes, ' ') + "</l></r>", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The children come in another order than in Item(), the entity is decoded and the space before
// the image address is kept.
TEST(MoreGameXmlText, TakesTheThreeTextsOfAnItem) {
    const auto entries = ReadMoreGameXml(
        "<r><l><item><image> http://maker.test/p.png</image><game>Pebble &amp; Co</game>"
        "<link>http://maker.test/p</link></item></l></r>");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], (MoreGameEntry{"Pebble & Co", "http://maker.test/p", " http://maker.test/p.png"}));
}

struct JsonCase {
    const char* name;
    std::string body;
    // Tells an unreadable list (false, no entries) from a readable one that is merely empty (true,
    // three empty entries).
    bool readable;
    std::vector<MoreGame2Entry> entries;
};

void PrintTo(const JsonCase& c, std::ostream* os) { *os << c.name; }

class MoreGame2Json : public ::testing::TestWithParam<JsonCase> {};

TEST_P(MoreGame2Json, ReadsThreeElementsMissingOnesAsEmptyText) {
    const auto list = ReadMoreGame2Json(GetParam().body);
    EXPECT_EQ(list.readable, GetParam().readable);
    EXPECT_EQ(list.entries, GetParam().entries);
}

// Gives the same two addresses as Entry(n), so a table row can name its input and its result by
// number.
std::string Element(const std::string& n) {
    return R"({"link_advertise": "http://maker.test/)" + n + R"(", "image_advertise": "http://maker.test/)" + n +
           R"(.png"})";
}
MoreGame2Entry Entry(const std::string& n) { return {"http://maker.test/" + n, "http://maker.test/" + n + ".png"}; }
// The elements are raw JSON, so a case can pass null, a number or nothing at all.
std::string List(const std::string& elements) { return R"({"data": {"list_advertise": [)" + elements + "]}}"; }

// Missing or null elements become empty entries, but an element or member of the wrong type ends
// the reading without padding: with 7 in second place only Entry("1") comes back. Truncated keeps
// 30 characters, which ends just after the first element's opening brace. 200 nested brackets
// inside one element make the whole list unreadable, while 500 inside a string are plain text.
INSTANTIATE_TEST_SUITE_P(
    Table, MoreGame2Json,
    ::testing::Values(
        JsonCase{"ThreeElements",
                 List(Element("1") + "," + Element("2") + "," + Element("3")),
                 true,
                 {Entry("1"), Entry("2"), Entry("3")}},
        JsonCase{"FourthIgnored",
                 List(Element("1") + "," + Element("2") + "," + Element("3") + "," + Element("4")),
                 true,
                 {Entry("1"), Entry("2"), Entry("3")}},
        JsonCase{
            "TwoElementsGiveAnEmptyThird", List(Element("1") + "," + Element("2")), true, {Entry("1"), Entry("2"), {}}},
        JsonCase{"EmptyList", List(""), true, {{}, {}, {}}},
        JsonCase{"MissingMembersReadEmpty", List(R"({"image_advertise": "i"}, {})"), true, {{"", "i"}, {}, {}}},
        JsonCase{"NullElementReadsEmpty", List("null," + Element("2")), true, {{}, Entry("2"), {}}},
        JsonCase{"ElementNotAnObjectEndsTheFilling", List(Element("1") + ", 7, " + Element("3")), true, {Entry("1")}},
        JsonCase{"MemberNotTextEndsTheFilling",
                 List(Element("1") + R"(, {"link_advertise": ["x"], "image_advertise": "i"})"),
                 true,
                 {Entry("1")}},
        JsonCase{"NotJson", "<xml/>", false, {}}, JsonCase{"Truncated", List(Element("1")).substr(0, 30), false, {}},
        JsonCase{"NoData", R"({"list_advertise": []})", false, {}},
        JsonCase{"DataNotAnObject", R"({"data": [1, 2]})", false, {}},
        JsonCase{"ListNotAnArray", R"({"data": {"list_advertise": {"a": 1}}})", false, {}},
        JsonCase{"TopLevelArray", "[" + Element("1") + "]", false, {}},
        JsonCase{"DeeplyNested", std::string(100000, '[') + std::string(100000, ']'), false, {}},
        JsonCase{"DeepInsideAnElement",
                 List(R"({"link_advertise": "l", "x": )" + std::string(200, '[') + std::string(200, ']') + "}"),
                 false,
                 {}},
        JsonCase{"BracketsInsideStringsDoNotCount",
                 List(R"({"link_advertise": ")" + std::string(500, '[') + R"(", "image_advertise": "i"})"),
                 true,
                 {{std::string(500, '['), "i"}, {}, {}}},
        JsonCase{"LargerThanTheCap", List(Element("1")) + std::string(kMaxListBytes, ' '), false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The count covers what the document lists, not what is used: five numbers give 5, though none is
// an object and at most three entries are kept.
TEST(MoreGame2JsonCount, CountsTheElementsTheListDeclares) {
    EXPECT_EQ(ReadMoreGame2Json(List(Element("1") + "," + Element("2"))).declared, 2u);
    EXPECT_EQ(ReadMoreGame2Json(List("1,2,3,4,5")).declared, 5u);
}

}  // namespace
}  // namespace promotion
