// The wave table: its shape, its entries, and the rows the game depends on.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "combat/EnemyManager.h"
#include "combat/MapConfig.h"

namespace {

// Joins a row back into the table's own notation, such as "3-2,0-1", so that a whole row can be
// compared or put in a set as one string. The comma goes before every entry but the first, and an
// empty row gives an empty string.
std::string RowText(const std::vector<TankInfor>& row) {
    std::string text;
    for (const auto& e : row) text += (text.empty() ? "" : ",") + e.Tank + "-" + e.Level;
    return text;
}

}  // namespace

TEST(WaveTableTest, ParsesIntoOneHundredRowsOfTwentyKindLevelEntries) {
    auto table = EnemyManager::ParseTable(EnemyManager::MapConfig());
    // Stops the test on a wrong size.
    ASSERT_EQ(table.size(), 100u);
    std::set<std::string> distinct;
    for (size_t r = 0; r < table.size(); ++r) {
        ASSERT_EQ(table[r].size(), 20u) << "row " << r;
        for (const auto& e : table[r]) {
            EXPECT_GE(e.TankIndex(), 0);
            EXPECT_LE(e.TankIndex(), 4);
            EXPECT_GE(e.LevelValue(), 1);
            EXPECT_LE(e.LevelValue(), 4);
            // The table text carries only kind and level, so parsing leaves this flag off.
            EXPECT_FALSE(e.IsSpecial);
        }
        distinct.insert(RowText(table[r]));
    }
    // Some rows repeat: the 100 rows hold 70 different ones.
    EXPECT_EQ(distinct.size(), 70u);
    // Semicolons separate rows, and the table ends without one after its last row.
    EXPECT_NE(EnemyManager::MapConfig().back(), ';');
}

TEST(WaveTableTest, KindFourStandsOnlyTenthInRowsEightySevenAndNinety) {
    auto table = EnemyManager::ParseTable(EnemyManager::MapConfig());
    for (size_t r = 0; r < table.size(); ++r)
        for (size_t i = 0; i < table[r].size(); ++i) {
            // Rows and entries count from 0, so index 9 is the tenth entry.
            bool expected = (r == 87 || r == 90) && i == 9;
            EXPECT_EQ(table[r][i].TankIndex() == 4, expected) << "row " << r << " entry " << i;
        }
    EXPECT_EQ(table[87][9].Level, "4");
}

TEST(WaveTableTest, RowsReadAsDesigned) {
    struct Case {
        int row;
        const char* text;
    };
    // Rows 87 and 99 differ only in the tenth entry, 4-4 against 1-4.
    const Case cases[] = {
        {0, "0-1,0-1,0-1,0-1,0-1,0-1,0-1,0-1,0-1,0-1,0-1,0-1,0-1,0-1,0-1,0-1,0-1,0-1,1-1,1-1"},
        {25, "0-1,0-1,0-1,0-1,0-1,0-1,0-1,2-1,3-2,0-1,0-1,0-1,0-1,0-1,1-1,0-1,2-1,1-1,1-1,2-4"},
        {87, "0-1,1-1,3-2,0-4,2-2,0-1,0-2,1-3,2-3,4-4,1-1,1-1,0-3,3-2,3-3,3-4,2-4,1-3,2-4,3-4"},
        {99, "0-1,1-1,3-2,0-4,2-2,0-1,0-2,1-3,2-3,1-4,1-1,1-1,0-3,3-2,3-3,3-4,2-4,1-3,2-4,3-4"},
    };
    auto table = EnemyManager::ParseTable(EnemyManager::MapConfig());
    for (const auto& c : cases) EXPECT_EQ(RowText(table[c.row]), c.text) << "row " << c.row;
}

TEST(WaveTableTest, EntriesKeepTheirDigitsAsText) {
    // Two rows, the first with a kind that is not a number: the text is kept, and only TankIndex
    // falls back to 0.
    auto table = EnemyManager::ParseTable("3-2,x-1;0-4");
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0][0].Tank, "3");
    EXPECT_EQ(table[0][0].Level, "2");
    EXPECT_EQ(table[0][1].TankIndex(), 0) << "a damaged kind reads as kind 0";
    EXPECT_EQ(table[1][0].LevelValue(), 4);
}
