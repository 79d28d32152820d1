// CustomStage: a battle on a stage of the player's own (a test-play from the editor, or a play
// from "My stages") in place of one of the campaign's.
//
// Guarantees: while Current is set, the battle builds Current->map and plays the wave row
// Current->waveRow with every rule of the game's own stages, but records nothing of the campaign:
// the unlocked stages, the stored wave row, the "Save" mark and the high score stay as they were
// (a play from "My stages" keeps the stage's own best score under bestKey instead). Start stashes
// the score carried from the campaign and plays from 0; Leave gives it back, forgets the stage and
// loads backScene (the editor, with its edit intact, or "My stages"). Restart plays it again.
// Assumes: the map passed the validator (the editor saves and tests only sound stages).
#pragma once

#include <memory>
#include <string>

#include "battle/StageMap.h"
#include "platform/ProcessStatics.h"

namespace platform {
class World;
}

class MapDocument;

class CustomStage {
public:
    stagerules::StageMap map;
    std::string name;
    int waveRow = 0;
    std::string backScene = "Editor";
    // The preference key of the stage's best score; empty: the play keeps no score (a test-play).
    std::string bestKey;

    static inline std::shared_ptr<CustomStage> Current;
    static inline const bool _resetCurrent = platform::ProcessStatics::Register("CustomStage::Current", Current);
    static inline int _carriedScore = 0;
    static inline const bool _resetCarried =
        platform::ProcessStatics::Register("CustomStage::_carriedScore", _carriedScore);

    // Plays `stage` in a fresh "GameScene".
    static void Start(platform::World& world, std::shared_ptr<CustomStage> stage);
    // Back to the stage's backScene with the campaign's score; false (nothing done) when no custom
    // stage is being played.
    static bool Leave(platform::World& world);
    // The battle's document of the stage being played.
    static MapDocument Document();
    // The best score kept for the stage (0 without a key).
    static int Best();
    // Keeps the score when it beats the stage's best.
    static void KeepBest(int score);
};
