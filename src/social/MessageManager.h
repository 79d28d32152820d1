// MessageManager: the six reminder texts, one drawn at random for each reminder.
#pragma once

#include <array>

struct MessageManager {
    static constexpr std::array<const char*, 6> message = {
        "Go on and Clear all Enemies ✊ ✊ ✊",
        "Ironmoor time now!!! \t✋ ✋ ✋",
        "✌ A day with Ironmoor. Enjoy it! ✌",
        "Hello my dear ❤. \nLet's play Ironmoor now!",
        "Milions people play Duskarn before sleeping. Are you like them?",
        "Only 50% player can pass Stage 20.\nCan you pass them?",
    };
};
