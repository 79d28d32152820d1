/*
 * Checks the promotion's rules for data from outside: which ids may become picture file names,
 * which links reach the OS bridge and how deep JSON may nest. Ids and links run from tables of
 * accepted and refused input. A refused id gives no name; a refused link returns false and leaves
 * two log lines, the second being the player's notice. The link tests build a small world of their
 * own and set its bridge before the call, since without one even a good link is refused.
 */
#include "promotion/PromotionWeb.h"

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/services/TestOsBridge.h"
#include "promotion/PromotionNotice.h"

namespace promotion {
namespace {

struct IdCase {
    const char* id;
    const char* file;  // nullptr: refused
};

// The quotes make an empty id visible in messages.
void PrintTo(const IdCase& c, std::ostream* os) { *os << '"' << c.id << '"'; }

class PictureNames : public ::testing::TestWithParam<IdCase> {};

TEST_P(PictureNames, HostileIdsNeverNameAFileOutsideThePictureFolder) {
    // An accepted id gives folder, slash, id and ".png"; a refused one gives an empty optional.
    const auto name = PictureFileName("AppsPromotion", GetParam().id);
    if (GetParam().file)
        EXPECT_EQ(name, std::optional<std::string>(GetParam().file));
    else
        EXPECT_FALSE(name) << *name;
}

// Dots inside an id are allowed, as in "v1.2_b", but not at its start, which covers ".", ".." and
// ".hidden". The backslash is refused too, being a path separator on Windows.
INSTANTIATE_TEST_SUITE_P(Table, PictureNames,
                         ::testing::Values(IdCase{"17", "AppsPromotion/17.png"},
                                           IdCase{"pebble-garden", "AppsPromotion/pebble-garden.png"},
                                           IdCase{"v1.2_b", "AppsPromotion/v1.2_b.png"}, IdCase{"", nullptr},
                                           IdCase{".", nullptr}, IdCase{"..", nullptr}, IdCase{"../prefs.db", nullptr},
                                           IdCase{"../../etc/passwd", nullptr}, IdCase{"/etc/passwd", nullptr},
                                           IdCase{"a/b", nullptr}, IdCase{"a\\b", nullptr}, IdCase{".hidden", nullptr},
                                           IdCase{"new\nline", nullptr}, IdCase{"sp ace", nullptr}));

struct LinkCase {
    const char* url;
    bool opened;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << '"' << c.url << '"'; }

class PromotionLinks : public ::testing::TestWithParam<LinkCase> {
protected:
    // Refusals are expected here, so they are kept off stderr; LogCapture still receives them. The
    // destructor turns the output on again for the tests that follow.
    PromotionLinks() { platform::SetLogToStderr(false); }
    ~PromotionLinks() override { platform::SetLogToStderr(true); }
    // Declared before world, which is built from it; members are constructed in the order of
    // declaration.
    platform::ManualClock clock;
    platform::World world{clock};
    platform::TestOsBridge os;
};

TEST_P(PromotionLinks, OnlyWebAddressesReachTheOsBridge) {
    world.SetService<platform::IOsBridge>(&os);
    platform::LogCapture log;
    EXPECT_EQ(OpenPromotionLink(world, GetParam().url), GetParam().opened);
    if (GetParam().opened) {
        // The address arrives unchanged, port and query included.
        EXPECT_EQ(os.OpenedUrls(), std::vector<std::string>{GetParam().url});
    } else {
        EXPECT_TRUE(os.OpenedUrls().empty());
        // The refusal, then the player's notice.
        ASSERT_EQ(log.Lines().size(), 2u);
        EXPECT_EQ(log.Lines()[1].text, std::string("Notice: ") + PromotionNotice::kLinkNotOpened);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PromotionLinks,
                         ::testing::Values(LinkCase{"https://maker.test/apps/pebble", true},
                                           LinkCase{"http://127.0.0.1:8765/apps/kite?from=ironmoor", true},
                                           LinkCase{"", false}, LinkCase{"file:///etc/passwd", false},
                                           LinkCase{"javascript:alert(1)", false},
                                           LinkCase{"market://details?id=com.maker.game", false},
                                           LinkCase{"https://maker.test/a b", false},
                                           LinkCase{"https://maker.test/$(reboot)\n", false},
                                           LinkCase{"-e http://maker.test", false}, LinkCase{"https:///x", false}));

TEST(PromotionLinksWithoutBridge, AreRefusedWithOneLineAndTheNotice) {
    platform::SetLogToStderr(false);
    platform::ManualClock clock;
    platform::World world{clock};
    platform::LogCapture log;
    // The address itself is acceptable, so the missing bridge is the only ground for refusal.
    EXPECT_FALSE(OpenPromotionLink(world, "https://maker.test/"));
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[1].text, std::string("Notice: ") + PromotionNotice::kLinkNotOpened);
    platform::SetLogToStderr(true);
}

TEST(JsonNesting, CountsOnlyBracketsOutsideStrings) {
    // The object is one level and the two arrays make three, just within the limit; the next line
    // has a fourth.
    EXPECT_TRUE(JsonNestingWithin(R"({"a": [[1]]})", 3));
    EXPECT_FALSE(JsonNestingWithin(R"({"a": [[[1]]]})", 3));
    // The escaped quote does not end the string, so the brackets after it still do not count and
    // the object is the only level.
    EXPECT_TRUE(JsonNestingWithin(R"({"a": "[[[[[[\"[[["})", 1));
    // Closing brackets without an opening one are no reason to refuse; only depth is judged.
    EXPECT_TRUE(JsonNestingWithin("]]]]{}", 1));
}

}  // namespace
}  // namespace promotion
