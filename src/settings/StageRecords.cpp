/*
 * Keeps the best score and stars of each stage as separate integers in the settings store, and
 * works out the stars of a battle. ParseTimes supplies the median that StarsFor compares with, and
 * Record merges a result into what Read finds.
 */
#include "settings/StageRecords.h"

#include <algorithm>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "settings/DataManager.h"

namespace stage_records {
namespace {

std::string Key(const char* what, int stage) { return what + std::to_string(stage); }

}  // namespace

int StarsFor(bool won, bool lostALife, double seconds, std::optional<double> medianSeconds) {
    if (!won) return 0;
    if (lostALife) return 1;
    // A time equal to the median still earns the third star: with a median of 75.8, 75.8 seconds
    // gives 3 and 76 gives 2.
    return medianSeconds && seconds <= *medianSeconds ? 3 : 2;
}

StageRecord Read(int stage) {
    StageRecord r;
    r.best = std::max(0, DataManager::GetInt(Key("StageBest", stage), 0));
    r.stars = std::clamp(DataManager::GetInt(Key("StageStars", stage), 0), 0, 3);
    return r;
}

StageRecord Record(int stage, int points, int stars) {
    StageRecord r = Read(stage);
    // Points are compared without regard to stars, so the caller decides which battles count.
    if (points > r.best) DataManager::SetInt(Key("StageBest", stage), r.best = points);
    if (stars > r.stars) DataManager::SetInt(Key("StageStars", stage), r.stars = std::min(stars, 3));
    return r;
}

std::map<int, double> ParseTimes(const std::string& json) {
    std::map<int, double> out;
    // With exceptions turned off, malformed text yields a discarded value and so an empty map.
    auto j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("medianSeconds") || !j["medianSeconds"].is_object())
        return out;
    for (auto& [key, value] : j["medianSeconds"].items()) {
        char* end = nullptr;
        long stage = std::strtol(key.c_str(), &end, 10);
        // The end check refuses keys such as "12a"; an empty key parses as 0 and fails the range.
        if (*end == 0 && stage >= 1 && stage <= 100 && value.is_number() && value.get<double>() > 0)
            out[static_cast<int>(stage)] = value.get<double>();
    }
    return out;
}

}  // namespace stage_records
