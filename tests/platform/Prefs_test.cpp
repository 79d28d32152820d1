/*
 * Exercises a typed key-value store by writing ints, floats and strings and reading them back
 * through the matching getter. Each test opens its own store, so no values carry over between
 * tests. Most use an in-memory store, while the last works on database files in the temporary
 * directory and has to close a store before opening the same path again. The default passed to a
 * getter usually differs from the stored value, so a lost value shows up as that default.
 */
#include "platform/Prefs.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

namespace platform {
namespace {

TEST(Prefs, AbsentKeysReadAsTheDefault) {
    auto prefs = Prefs::OpenInMemory();
    EXPECT_EQ(prefs->GetInt("MAX_LEVEL"), 0);
    EXPECT_EQ(prefs->GetInt("MAX_LEVEL", 1), 1);
    EXPECT_EQ(prefs->GetFloat("DELAY_FULLBANNER", 5), 5.0f);
    EXPECT_EQ(prefs->GetString("TimeLocalNoti", "24:72:120"), "24:72:120");
    EXPECT_EQ(prefs->GetString("moregame"), "");
    EXPECT_FALSE(prefs->HasKey("MAX_LEVEL"));
    // Reading with a default writes nothing.
    EXPECT_FALSE(prefs->HasKey("DELAY_FULLBANNER"));
}

TEST(Prefs, ValuesRoundTripExactly) {
    auto prefs = Prefs::OpenInMemory();
    for (int value : {0, 1, -1, INT_MIN, INT_MAX}) {
        prefs->SetInt("i", value);
        EXPECT_EQ(prefs->GetInt("i", 7), value);
    }
    for (float value : {0.0f, -0.0f, 1e-38f, -3.5f, std::numeric_limits<float>::infinity()}) {
        prefs->SetFloat("f", value);
        const float read = prefs->GetFloat("f", 7);
        // 0.0f and -0.0f compare equal, so this line alone would accept a lost sign; the signbit
        // comparison below catches it.
        EXPECT_EQ(read, value);
        EXPECT_EQ(std::signbit(read), std::signbit(value));
    }
    // NaN is unequal even to itself, so it cannot go through the loop above and needs isnan.
    prefs->SetFloat("f", std::nanf(""));
    EXPECT_TRUE(std::isnan(prefs->GetFloat("f", 7)));
    // The explicit length 10 keeps the nul and the six characters after it; built from the literal
    // alone, the string would stop at "nul".
    for (const std::string& value : {std::string(), std::string("Hello my dear \xE2\x9D\xA4. \nLet's play"),
                                     std::string("nul\0inside", 10), std::string(100000, 'x')}) {
        prefs->SetString("s", value);
        EXPECT_EQ(prefs->GetString("s", "default"), value);
    }
}

TEST(Prefs, AKeyHoldingAnotherTypeReadsAsTheDefault) {
    auto prefs = Prefs::OpenInMemory();
    prefs->SetInt("ShowAdQuit", 1);
    EXPECT_EQ(prefs->GetFloat("ShowAdQuit", 9), 9.0f);
    EXPECT_EQ(prefs->GetString("ShowAdQuit", "d"), "d");
    // Writing a key again replaces its type along with its value. The text "1" is not converted
    // either: GetInt returns the default 4, not 1.
    prefs->SetString("ShowAdQuit", "1");
    EXPECT_EQ(prefs->GetInt("ShowAdQuit", 4), 4);
    prefs->SetFloat("ShowAdQuit", 1);
    EXPECT_EQ(prefs->GetInt("ShowAdQuit", 4), 4);
    EXPECT_EQ(prefs->GetFloat("ShowAdQuit"), 1.0f);
}

TEST(Prefs, KeysAreCaseSensitiveAndNeverParsedAsSql) {
    auto prefs = Prefs::OpenInMemory();
    prefs->SetInt("OnSound", 1);
    prefs->SetInt("onsound", 2);
    // Pasted into an SQL statement as text, the quote would end the literal and the rest would run
    // as a command. The reads below would then fail, since the table would be gone.
    const std::string hostile = "x'); DROP TABLE prefs; --";
    prefs->SetString(hostile, "still a key");
    prefs->SetInt("", 5);
    EXPECT_EQ(prefs->GetInt("OnSound"), 1);
    EXPECT_EQ(prefs->GetInt("onsound"), 2);
    EXPECT_EQ(prefs->GetString(hostile), "still a key");
    EXPECT_EQ(prefs->GetInt(""), 5);
}

TEST(Prefs, DeleteKeyAndDeleteAll) {
    auto prefs = Prefs::OpenInMemory();
    prefs->SetInt("a", 1);
    prefs->SetString("b", "2");
    prefs->DeleteKey("a");
    prefs->DeleteKey("never there");
    EXPECT_FALSE(prefs->HasKey("a"));
    EXPECT_TRUE(prefs->HasKey("b"));
    prefs->DeleteAll();
    EXPECT_FALSE(prefs->HasKey("b"));
    EXPECT_EQ(prefs->GetString("b", "gone"), "gone");
}

// The promise of both stores, the desktop's database file and the browser's storage: what was
// written is there when the same file is opened again, and another file shares none of it.
TEST(Prefs, ValuesSurviveReopeningAndStayWithTheirFile) {
    // The process id keeps test runs going on at the same time out of each other's files, and
    // remove_all clears what an earlier run with the same id may have left.
    const auto dir = std::filesystem::temp_directory_path() / ("ironmoor-prefs-reopen-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        // Neither directory exists yet, so Open also has to cope with a missing parent directory.
        // The inner scope destroys this store before the path is opened again.
        auto prefs = Prefs::Open(dir / "a" / "prefs.db");
        prefs->SetInt("MAX_LEVEL", 12);
        prefs->SetFloat("DELAY_FULLBANNER", 7.5f);
        prefs->SetString("APP_PROMOTION_DATA", std::string("[\0]", 3));
        prefs->SetInt("gone", 1);
        prefs->DeleteKey("gone");
    }
    auto again = Prefs::Open(dir / "a" / "prefs.db");
    EXPECT_EQ(again->GetInt("MAX_LEVEL"), 12);
    EXPECT_EQ(again->GetFloat("DELAY_FULLBANNER"), 7.5f);
    EXPECT_EQ(again->GetString("APP_PROMOTION_DATA"), std::string("[\0]", 3));
    EXPECT_FALSE(again->HasKey("gone"));
    auto other = Prefs::Open(dir / "b" / "prefs.db");
    EXPECT_FALSE(other->HasKey("MAX_LEVEL"));
    again->DeleteAll();
    // Closes the store first, so the next check reads what DeleteAll left in the file, not the
    // state of a live object.
    again.reset();
    EXPECT_FALSE(Prefs::Open(dir / "a" / "prefs.db")->HasKey("MAX_LEVEL"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform
