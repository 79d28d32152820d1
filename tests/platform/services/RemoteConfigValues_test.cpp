/*
 * Pins down how config text converts to numbers and booleans, and how active values and defaults
 * are layered. The table test stores each text as an active value and reads it through every typed
 * getter. The last test fills both layers of one object and looks up names found in one, both or
 * neither.
 */
#include "platform/services/RemoteConfigValues.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct ConversionCase {
    const char* text;
    int64_t asLong;
    double asDouble;
    bool asBool;
};

// googletest finds this through the type's namespace and prints the text in failure messages
// instead of raw bytes.
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class RemoteConfigConversions : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(RemoteConfigConversions, TextConvertsTheSameWayEverywhere) {
    const ConversionCase& c = GetParam();
    RemoteConfigValues values;
    values.SetActive({{"p", c.text}});
    EXPECT_EQ(values.GetString("p"), c.text);
    EXPECT_EQ(values.GetLong("p"), c.asLong) << c.text;
    EXPECT_DOUBLE_EQ(values.GetDouble("p"), c.asDouble) << c.text;
    EXPECT_EQ(values.GetBool("p"), c.asBool) << c.text;
}

// Outer spaces are ignored, but the rest must be a number as a whole: " -3 " gives -3 and "12abc"
// gives 0. Longs are cut toward zero, so -2.5 becomes -2, and 1e30 does not fit and becomes 0. The
// number 5 is not true, while 1 is.
INSTANTIATE_TEST_SUITE_P(Table, RemoteConfigConversions,
                         ::testing::Values(ConversionCase{"5", 5, 5, false}, ConversionCase{"1", 1, 1, true},
                                           ConversionCase{" -3 ", -3, -3, false}, ConversionCase{"5.9", 5, 5.9, false},
                                           ConversionCase{"-2.5", -2, -2.5, false},
                                           ConversionCase{"4294967297", 4294967297, 4294967297, false},
                                           ConversionCase{"1e30", 0, 1e30, false}, ConversionCase{"12abc", 0, 0, false},
                                           ConversionCase{"", 0, 0, false}, ConversionCase{"TRUE", 0, 0, true},
                                           ConversionCase{"yes", 0, 0, true}, ConversionCase{"false", 0, 0, false},
                                           ConversionCase{"nan", 0, 0, false},
                                           ConversionCase{"24:72:120", 0, 0, false}));

TEST(RemoteConfigValues, ActivatedValuesHideDefaultsAndUnknownNamesAreEmpty) {
    RemoteConfigValues values;
    values.SetDefaults({{"time_noti", "24:72:120"}, {"DelayFullBanner", "5"}});
    values.SetActive({{"DelayFullBanner", "8"}, {"show_ad_quit", "1"}});
    EXPECT_EQ(values.GetString("time_noti"), "24:72:120");
    EXPECT_EQ(values.GetDouble("DelayFullBanner"), 8);
    EXPECT_TRUE(values.Has("show_ad_quit"));
    EXPECT_FALSE(values.Has("AppPromotion"));
    EXPECT_EQ(values.GetString("AppPromotion"), "");
    EXPECT_EQ(values.GetLong("AppPromotion"), 0);
    // DelayFullBanner is in both layers but is listed once, and the names come out sorted.
    EXPECT_EQ(values.Keys(), (std::vector<std::string>{"DelayFullBanner", "show_ad_quit", "time_noti"}));
}

}  // namespace
}  // namespace platform
