// Reading the promotion catalogue's document, and the ids that may name picture files.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "promotion/PromotionCatalogue.h"

namespace testing_support {
namespace {

using promotion::ParseCatalogue;

// The ids are those of the records that survive, in document order; an empty list means nothing
// was read.
struct ParseCase {
    const char* name;
    const char* document;
    std::vector<std::string> ids;
};
// Makes a failure show the case's name in place of the struct's bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class CatalogueParseTest : public ::testing::TestWithParam<ParseCase> {};

// Comparing whole vectors checks number and order as well as the ids.
TEST_P(CatalogueParseTest, ReadsRecordsUntilTheFirstMalformedOne) {
    std::vector<std::string> ids;
    for (auto& r : ParseCatalogue(GetParam().document)) ids.push_back(r.id);
    EXPECT_EQ(ids, GetParam().ids);
}

// A malformed record ends the list but keeps those before it: in MissingKeyEndsIt, b has no name,
// so the well-formed c is lost too and only a remains. A score may be a whole number or its text,
// so 3 and "4" pass while 1.5 and "3x" do not. Text that is no JSON, or no array, gives an empty
// list and not an exception.
INSTANTIATE_TEST_SUITE_P(
    Documents, CatalogueParseTest,
    ::testing::Values(
        ParseCase{"TwoRecords",
                  R"([{"id":"a","name":"A","link":"l","image":"i","package":"p","score":3},
                      {"id":"b","name":"B","link":"l","image":"i","package":"p","score":"4"}])",
                  {"a", "b"}},
        ParseCase{"MissingKeyEndsIt",
                  R"([{"id":"a","name":"A","link":"l","image":"i","package":"p","score":3},
                      {"id":"b","link":"l","image":"i","package":"p","score":3},
                      {"id":"c","name":"C","link":"l","image":"i","package":"p","score":3}])",
                  {"a"}},
        ParseCase{"NullKeyEndsIt", R"([{"id":null,"name":"A","link":"l","image":"i","package":"p","score":3}])", {}},
        ParseCase{
            "FractionalScoreEndsIt", R"([{"id":"a","name":"A","link":"l","image":"i","package":"p","score":1.5}])", {}},
        ParseCase{
            "TextScoreEndsIt", R"([{"id":"a","name":"A","link":"l","image":"i","package":"p","score":"3x"}])", {}},
        ParseCase{
            "NotAnObjectEndsIt", R"([{"id":"a","name":"A","link":"l","image":"i","package":"p","score":3}, 7])", {"a"}},
        ParseCase{"NumbersAsText", R"([{"id":42,"name":7,"link":"l","image":"i","package":"p","score":3}])", {"42"}},
        ParseCase{"TopLevelObject", R"({"id":"a"})", {}}, ParseCase{"NotJson", "[{", {}}, ParseCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CatalogueParse, FieldsTakeTheirValuesAndFullImageMayBeAbsent) {
    auto records = ParseCatalogue(
        R"([{"id":"a","name":"Alpha","link":"https://l","image":"https://i","full_image":"https://f",
             "package":"com.a","score":"3","active":"true"},
            {"id":"b","name":"Beta","link":"https://l","image":"https://i","package":"com.b","score":3}])");
    ASSERT_EQ(records.size(), 2u);
    // The constructor takes package, image, full image and link in that order, unlike the
    // document, so swapped strings would compile unnoticed. The active field stays text.
    EXPECT_EQ(records[0], AppPromotionData("a", "Alpha", "com.a", "https://i", "https://f", "https://l", 3, "true"));
    // The full picture is optional: its absence leaves an empty string and does not end the list
    // as a missing name does.
    EXPECT_EQ(records[1].fullImage, "");
    EXPECT_EQ(records[1].score, 3) << "the number 3 and the text \"3\" read the same";
}

struct IdCase {
    const char* id;
    bool safe;
};
// Test names carry the id with every character but letters, digits, '.', '_' and '-' as %XX.
void PrintTo(const IdCase& c, std::ostream* os) {
    static const char* hex = "0123456789ABCDEF";
    std::string shown;
    // Going through unsigned char matters: a negative char would be undefined for isalnum and
    // would index before the start of hex.
    for (unsigned char ch : std::string(c.id)) {
        if (std::isalnum(ch) || ch == '.' || ch == '_' || ch == '-')
            shown += static_cast<char>(ch);
        else
            shown += {'%', hex[ch >> 4], hex[ch & 15]};
    }
    *os << (shown.empty() ? "(empty)" : shown) << (c.safe ? " names a file" : " is refused");
}

class PictureIdTest : public ::testing::TestWithParam<IdCase> {};

TEST_P(PictureIdTest, OnlyPlainNamesNameFiles) {
    EXPECT_EQ(promotion::IsSafePictureId(GetParam().id), GetParam().safe);
}

// Dots are fine inside a name but not at its start, which rules out both the parent directory and
// hidden files. Either kind of slash, a space, a letter outside ASCII and the empty id are refused
// too.
INSTANTIATE_TEST_SUITE_P(Ids, PictureIdTest,
                         ::testing::Values(IdCase{"app_1-b.v2", true}, IdCase{"", false}, IdCase{"../../x", false},
                                           IdCase{"/etc/x", false}, IdCase{"a/b", false}, IdCase{"..", false},
                                           IdCase{".hidden", false}, IdCase{"a\\b", false}, IdCase{"a b", false},
                                           IdCase{"ä", false}));

// The README's example configuration stays a document the game reads whole.
TEST(CatalogueParse, TheExampleConfigurationsListReadsWhole) {
    // The path is built from the source directory, so the test does not depend on where it is run.
    std::ifstream in(std::filesystem::path(IRONMOOR_SOURCE_DIR) / "docs" / "remote-config.example.json");
    // With exceptions turned off, a missing or broken file yields a discarded value, which the
    // is_object check below turns into a plain test failure.
    auto config = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(config.is_object());
    auto records = ParseCatalogue(config["AppPromotion"].dump());
    // ParseCatalogue stops silently at a bad record, so only comparing the counts shows that every
    // entry was read.
    ASSERT_EQ(records.size(), config["AppPromotion"].size());
    for (auto& r : records) {
        EXPECT_TRUE(promotion::IsSafePictureId(r.id)) << r.id;
        EXPECT_TRUE(promotion::IsWebAddress(r.image)) << r.image;
    }
}

}  // namespace
}  // namespace testing_support
