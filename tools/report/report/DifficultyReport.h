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
    std::string player = "expert";  // the --autoplay player: "expert" or "human"
    int stage = 0;
    int seed = 0;
    int row = -1;                       // the wave row played (stored "State"), -1 unknown
    std::vector<int> rowKinds;          // the row's tanks by kind (index = kind)
    std::vector<int> killsByKind;       // the enemies destroyed by kind
    std::string outcome = "undecided";  // "won", "lost", "undecided", or "failed" (no result)
    std::string cause;                  // "castle" or "lives" for a loss
    double time = 0;                    // game seconds from the start of play to the outcome
    int livesLost = 0;
    int enemiesDestroyed = 0;
    bool sanitizer = false;  // the process reported a sanitizer error
    int exitCode = 0;
};

// One run to make: every player plays every stage and seed with the same wave row, so the
// players' results pair up run by run.
struct RunPlan {
    std::string player;
    int stage = 0, seed = 0, row = 0;
};
// The runs of stages first..last, seeds 1..seeds, for each player; the row is `row` when given,
// else the one the Next button leaves for the stage (stage - 1). Late stages first: they run
// longest, and started first they do not leave one core busy at the end.
std::vector<RunPlan> PlanRuns(int firstStage, int lastStage, int seeds, const std::vector<std::string>& players,
                              std::optional<int> row);

// The target for the human-like player: its win rate falls on a straight line from the band of
// stages 1-10 to the band 91-100; kTargetFirst and kTargetLast are the line's values there.
inline constexpr double kTargetFirst = 0.90, kTargetLast = 0.375;
// Each band within this many points of the line; the expert wins at least kExpertFloor of a band.
inline constexpr double kBandTolerance = 0.10, kExpertFloor = 0.90;
// At most this many stages outside two standard errors of the line.
inline constexpr int kStagesOffAllowed = 5;
double TargetWinRate(int stage);

// Parses the game's --result JSON; nullopt when it is not one.
std::optional<RunRecord> ParseResult(const std::string& json);

struct Obstacles {
    int bricks = 0, steel = 0, water = 0, trees = 0;  // cells (steel, water, trees: 2 x 2 groups count 4)
};
// Counts the obstacles of a stage map document (the Tiled JSON the game reads); zeros when the
// text is not one.
Obstacles CountObstacles(const std::string& mapJson);

struct StageStats {
    std::string player = "expert";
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

// Groups the runs by player and stage (stages without runs are left out), in player then stage
// order.
std::vector<StageStats> Summarise(const std::vector<RunRecord>& runs);

// How a player's stages stand against the target curve.
struct CurveCheck {
    std::string player;
    std::vector<double> bandRates;  // win rate of each band of ten stages (-1: no runs)
    std::vector<int> stagesOff;     // stages outside two standard errors of the line
    std::vector<int> penned;        // stages whose median time is over twice their band's median
    bool bandsOnLine = false;       // the human-like player: every band within kBandTolerance
    bool expertFloor = false;       // the expert: every band at kExpertFloor or better
    bool Meets() const;
};
CurveCheck CheckCurve(const std::vector<StageStats>& stages, const std::string& player);
// Fills the curve fields: the expected values lie on straight lines through all stages fitted
// robustly (Theil-Sen), the scores are the distances from them over the median absolute
// distance of all stages.
void ScoreAgainstCurve(std::vector<StageStats>& stages);
// The `count` stages farthest off the curve, farthest first.
std::vector<StageStats> FarOffCurve(const std::vector<StageStats>& stages, int count);

// The game's table of median times (assets/StageTimes.json, read for the picker's third star):
// the player's median time of its won runs of each stage it won at all.
std::string MedianTimesJson(const std::vector<StageStats>& stages, const std::string& player,
                            const std::string& commandLine);

// Writes runs.csv, stages.csv, chart.png and summary.md into the folder; false on failure.
bool WriteReport(const std::filesystem::path& folder, const std::vector<RunRecord>& runs,
                 const std::vector<StageStats>& stages, const std::string& commandLine, double wallSeconds);

}  // namespace report
