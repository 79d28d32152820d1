#include "mapgen/StageShelter.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "combat/MapConfig.h"

namespace mapgen {

namespace {

// Row `row` of the table: the text between its ';' separators.
std::string_view TableRow(int row) {
    std::string_view text = MapConfig::Text();
    for (int i = 0; i < row; ++i) {
        const std::size_t end = text.find(';');
        if (end == std::string_view::npos) return {};
        text.remove_prefix(end + 1);
    }
    return text.substr(0, text.find(';'));
}

// Calibrated with the report (both players, every level; 10 seeds a stage, and 20 on stages
// 51-100 where 10 were too few; see docs/difficulty/target-curve.md): the stages whose own bands
// put the level measured closest to the target, with the expert at 90 % or more, away from
// Choose's by enough to move the stage or its band off the curve.
struct Measured {
    int Stage;
    int Level;
};
constexpr std::array<Measured, 30> MeasuredLevels{
    {{9, 5},  {18, 8}, {22, 8}, {23, 8}, {29, 4}, {31, 8}, {36, 4}, {38, 8}, {39, 7}, {42, 8},
     {47, 8}, {51, 2}, {53, 2}, {57, 4}, {62, 8}, {64, 8}, {65, 7}, {66, 8}, {69, 8}, {76, 3},
     {79, 2}, {80, 8}, {81, 6}, {82, 8}, {87, 6}, {88, 8}, {90, 8}, {92, 8}, {98, 8}, {100, 2}}};

}  // namespace

int StageShelter::RowStrength(int row) {
    int strength = 0;
    std::string_view entries = TableRow(std::clamp(row, 0, MapConfig::kRows - 1));
    while (!entries.empty()) {
        // An entry is "<kind>-<level>"; the kind is one digit.
        const char kind = entries.front();
        if (kind >= '0' && kind <= '9') strength += kind - '0' + 1;
        const std::size_t next = entries.find(',');
        entries.remove_prefix(next == std::string_view::npos ? entries.size() : next + 1);
    }
    return strength;
}

int StageShelter::TargetPermille(int stage) {
    // The bands' middles are stages 5.5 and 95.5; 2 x (stage - 5.5) keeps it in integers.
    const int twice = std::clamp(2 * stage - 11, 0, 180);
    return 900 - (525 * twice + 90) / 180;
}

int StageShelter::Choose(int strength, int targetPermille) {
    // A row with a few fast or quick-firing tanks and up: the steel flank walls and the brick
    // roof (5) at least, a level more for every 14.5 points of target above 61 %, up to the
    // sealed yards (7); the trees stay, the measured levels showed they hardly count.
    const int strong = std::clamp(5 + (2 * (targetPermille - 610) + 145) / 290, 5, 7);
    if (strength >= 30) return strong;
    // A weak row (twenty plain tanks, or row 0's two fast among them): a careful player wins it
    // on almost any map, so from the curve's middle (61 %) down it gets a bare castle (0), and
    // Max at its highest (90 %), rounded; never more than a stronger row on the same target.
    return std::min(std::clamp((Max * (targetPermille - 610) + 145) / 290, 0, Max), strong);
}

int StageShelter::PillarGap(int strength) { return strength >= 30 ? 2 : 1; }

bool StageShelter::WallsOpenField(int targetPermille, int strength, int openLanes) {
    return targetPermille <= 610 && strength >= 30 && openLanes > 8;
}

bool StageShelter::MiddleWallGap(int col) {
    // The side lanes, a passage at each quarter and the centre lane (tiles 1, 4-5, 13, and their
    // mirrors 26, 22-23, 14): five ways through, each two tiles wide but the edges.
    const int left = std::min(col, 27 - col);
    return left == 1 || left == 4 || left == 5 || left == 13;
}

int StageShelter::ForStage(int stage) {
    const int clamped = std::clamp(stage, 1, MapConfig::kRows);
    for (const Measured& measured : MeasuredLevels)
        if (measured.Stage == clamped) return measured.Level;
    return Choose(RowStrength(clamped - 1), TargetPermille(clamped));
}

}  // namespace mapgen
