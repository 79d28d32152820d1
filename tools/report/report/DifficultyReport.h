// DifficultyReport: what the bot's runs say of each stage — win rate, times, lives, how losses
// happened, enemies destroyed and the stage's obstacles — and which stages are far off the curve
// that the rest draw; written as CSV tables, a PNG chart and a Markdown summary.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace report {

// One run of the bot: the game's --result, plus what the runner saw of the process.
struct RunRecord {
    int stage = 0;
    int seed = 0;
    std::string outcome = "undecided";  // "won", "lost", "undecided", or "failed" (no result)
    std::string cause;                  // "castle" or "lives" for a loss
    double time = 0;                    // game seconds from the start of play to the outcome
    int livesLost = 0;
    int enemiesDestroyed = 0;
    bool sanitizer = false;  // the process reported a sanitizer error
    int exitCode = 0;
};

// Parses the game's --result JSON; nullopt when it is not one.
std::optional<RunRecord> ParseResult(const std::string& json);

struct Obstacles {
    int bricks = 0, steel = 0, water = 0, trees = 0;  // cells (steel, water, trees: 2 x 2 groups count 4)
};
// Counts the obstacles of a stage map document (the Tiled JSON the game reads); zeros when the
// text is not one.
Obstacles CountObstacles(const std::string& mapJson);

struct StageStats {
    int stage = 0;
    int runs = 0, wins = 0, losses = 0, undecided = 0, failed = 0;
    int lostToCastle = 0, lostToLives = 0;
    double winRate = 0;
    double medianWinTime = -1, medianLossTime = -1;  // -1: none
    double medianTime = 0;                           // of every decided run (or of all)
    double livesLost = 0;                            // mean a run
    double enemiesDestroyed = 0;                     // mean a run
    Obstacles obstacles;
    // Distance from the curve all stages draw (robust z scores), and their sum.
    double winExpected = 0, timeExpected = 0;
    double winScore = 0, timeScore = 0, offCurve = 0;
};

// Groups the runs by stage (stages without runs are left out), in stage order.
std::vector<StageStats> Summarise(const std::vector<RunRecord>& runs);
// Fills the curve fields: the expected values lie on straight lines through all stages fitted
// robustly (Theil-Sen), the scores are the distances from them over the median absolute
// distance of all stages.
void ScoreAgainstCurve(std::vector<StageStats>& stages);
// The `count` stages farthest off the curve, farthest first.
std::vector<StageStats> FarOffCurve(const std::vector<StageStats>& stages, int count);

// Writes runs.csv, stages.csv, chart.png and summary.md into the folder; false on failure.
bool WriteReport(const std::filesystem::path& folder, const std::vector<RunRecord>& runs,
                 const std::vector<StageStats>& stages, const std::string& commandLine, double wallSeconds);

}  // namespace report
