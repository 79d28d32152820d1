// TankInfor: one entry of a wave row — kind and level as the table writes them, and whether the
// tank carries a gift.
#pragma once

#include <string>

struct TankInfor {
    // The kind digit as text; made an integer when the enemy is spawned.
    std::string Tank;
    // The level digit as text; made an integer when the enemy is spawned.
    std::string Level;
    bool IsSpecial = false;

    // The texts as integers; 0 when a text is not a number.
    int TankIndex() const;
    int LevelValue() const;
};
