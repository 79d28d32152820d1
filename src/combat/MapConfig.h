// MapConfig: the wave design of all 100 stages as one text — rows joined by ";", each row twenty
// "<kind>-<level>" entries joined by ",". Row n is the wave of stored "State" n.
#pragma once

#include <string_view>

class MapConfig {
public:
    static constexpr int kRows = 100;
    static constexpr int kEntriesPerRow = 20;

    // The whole table (no ";" after the last row).
    static std::string_view Text();
};
