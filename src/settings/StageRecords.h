// StageRecords: each stage's best result in the settings store — the best score (the points
// earned in that stage's battle, without the score carried over from the stages before) and
// the stars (1: won; 2: won without losing a life; 3: that, and within the human-like player's
// median time for the stage, from the table "StageTimes" the difficulty report writes into the
// assets).
//
// Keys: "StageBest<n>" and "StageStars<n>" (ints). A record only ever improves: a worse battle
// leaves it, and the stars and the score are kept apart (a quick win and a high score may come
// from two battles).
// Assumes: main thread only (the settings store's rule).
#pragma once

#include <map>
#include <optional>
#include <string>

struct StageRecord {
    int best = 0;   // best score of a won battle of the stage (0: never won)
    int stars = 0;  // 0 to 3
};

namespace stage_records {

inline constexpr const char* kTimesResource = "StageTimes";

// The stars a won battle earns (0 for a loss). Without a median time for the stage a win
// without a lost life earns two stars: the third cannot be judged.
int StarsFor(bool won, bool lostALife, double seconds, std::optional<double> medianSeconds);

StageRecord Read(int stage);
// Keeps the better of the stored and the new score and stars; returns the record now stored.
StageRecord Record(int stage, int points, int stars);

// The median times of the table's text: {"medianSeconds": {"1": 75.8, ...}}; stages with none
// (or a text that is not the table) are left out.
std::map<int, double> ParseTimes(const std::string& json);

}  // namespace stage_records
