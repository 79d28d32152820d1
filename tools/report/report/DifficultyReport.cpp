/*
 * Turns single runs into a difficulty report. PlanRuns lists the runs to play, and ParseResult
 * reads what each of them left behind. Summarise groups the records into one row for each player
 * and stage, ScoreAgainstCurve then fits a line through each player's rows and stores how far each
 * stage lies from it, and WriteReport turns it all into two tables, a chart and a Markdown
 * summary. WriteReport and DrawChart read the fitted values, so scoring has to come first. A time
 * of -1 means that there is none, and it is printed as a dash.
 */
#include "report/DifficultyReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "battle/Vocabulary.h"
#include "platform/Picture.h"

namespace report {
namespace {

// Takes a copy because it sorts. An even count gives the mean of the two middle values: 3, 1, 2,
// 10 give 2.5. An empty list gives -1, which Fixed prints as a dash and MedianTimesJson leaves
// out.
double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Negative values count as missing, so this is only for quantities that cannot be below zero.
// Fixed(12.34, 1) gives "12.3", Fixed(-1, 1) the dash.
std::string Fixed(double v, int digits) {
    if (v < 0) return "–";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, v);
    return buffer;
}

// --- the chart ---------------------------------------------------------------------------------

struct Canvas {
    platform::Picture picture;
    Canvas(int w, int h) {
        picture.width = w;
        picture.height = h;
        // 255 in all four bytes is opaque white, the background of the chart.
        picture.rgba.assign(static_cast<size_t>(w * h * 4), 255);
    }
    void Dot(int x, int y, uint32_t rgb) {
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
        size_t i = static_cast<size_t>((y * picture.width + x) * 4);
        // rgb is 0xRRGGBB, and each cast keeps the lowest byte of what is left: 0x2f8f5b is stored
        // as 0x2f, 0x8f, 0x5b.
        picture.rgba[i] = static_cast<uint8_t>(rgb >> 16);
        picture.rgba[i + 1] = static_cast<uint8_t>(rgb >> 8);
        picture.rgba[i + 2] = static_cast<uint8_t>(rgb);
        picture.rgba[i + 3] = 255;
    }
    // Both corners belong to the box and may come in any order; equal corners paint one pixel.
    void Box(int x0, int y0, int x1, int y1, uint32_t rgb) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Dot(x, y, rgb);
    }
    void Line(int x0, int y0, int x1, int y1, uint32_t rgb, int thick = 1) {
        // One step for each pixel of the longer side leaves no gaps in the line. From (0,0) to
        // (10,3) there are 10 steps, and step 5 paints (5,1), as the division drops the fraction.
        // With equal ends steps is 0, and the tests below avoid dividing by it.
        int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= steps; ++i) {
            int x = x0 + (steps ? (x1 - x0) * i / steps : 0), y = y0 + (steps ? (y1 - y0) * i / steps : 0);
            // Thickness 3 paints from x - 1 to x + 1, thickness 2 from x - 1 to x, and thickness 1
            // only x.
            Box(x - thick / 2, y - thick / 2, x + (thick - 1) / 2, y + (thick - 1) / 2, rgb);
        }
    }
    // A 3 x 5 pixel font, drawn `scale` times larger; digits, capitals and a few signs.
    void Text(int x, int y, const std::string& text, uint32_t rgb, int scale = 2) {
        static const std::map<char, const char*> kGlyphs = {
            {'0', "111101101101111"}, {'1', "010110010010111"}, {'2', "111001111100111"}, {'3', "111001111001111"},
            {'4', "101101111001001"}, {'5', "111100111001111"}, {'6', "111100111101111"}, {'7', "111001010010010"},
            {'8', "111101111101111"}, {'9', "111101111001111"}, {'A', "010101111101101"}, {'C', "111100100100111"},
            {'D', "110101101101110"}, {'E', "111100110100111"}, {'G', "111100101101111"}, {'I', "111010010010111"},
            {'L', "100100100100111"}, {'M', "101111111101101"}, {'N', "110101101101101"}, {'O', "111101101101111"},
            {'R', "110101110101101"}, {'S', "111100111001111"}, {'T', "111010010010010"}, {'W', "101101111111101"},
            {'%', "101001010100101"}, {'(', "010100100100010"}, {')', "010001001001010"}, {'.', "000000000000010"},
            {'/', "001001010100100"}, {'-', "000000111000000"}, {'B', "110101110101110"}, {'H', "101101111101101"},
            {'P', "110101110100100"}, {'U', "101101101101111"}, {'X', "101101010101101"}, {':', "000010000010000"},
        };
        for (char ch : text) {
            auto it = kGlyphs.find(ch);
            if (it != kGlyphs.end())
                for (int r = 0; r < 5; ++r)
                    for (int c = 0; c < 3; ++c)
                        if (it->second[r * 3 + c] == '1')
                            Box(x + c * scale, y + r * scale, x + c * scale + scale - 1, y + r * scale + scale - 1,
                                rgb);
            // Three columns and one of space. A character without a glyph, such as the blank,
            // moves on as well but paints nothing, so a new label may need a new glyph.
            x += 4 * scale;
        }
    }
};

constexpr uint32_t kInk = 0x30343a, kGrid = 0xdde1e6, kWin = 0x2f8f5b, kTime = 0xc0572b, kMark = 0xd0342c;
constexpr uint32_t kHuman = 0x2b62c0, kTarget = 0x8a8f96;

std::vector<StageStats> OfPlayer(const std::vector<StageStats>& stages, const std::string& player) {
    std::vector<StageStats> out;
    for (auto& s : stages)
        if (s.player == player) out.push_back(s);
    return out;
}

// Keeps the order in which the players first appear, which after Summarise means the expert first.
std::vector<std::string> Players(const std::vector<StageStats>& stages) {
    std::vector<std::string> out;
    for (auto& s : stages)
        if (std::find(out.begin(), out.end(), s.player) == out.end()) out.push_back(s.player);
    return out;
}

// Win rates as bars (the expert) or a line (the human-like player) with the target line and its
// band, and the median time of the first player as a line on its own scale.
platform::Picture DrawChart(const std::vector<StageStats>& all) {
    // The plot area spans x 70 to 1130 and y 580 up to 50. What is drawn later covers what was
    // drawn before: grid, bars, target, win line, time line, marks, axes and labels.
    const int w = 1200, h = 640, left = 70, right = 70, top = 50, bottom = 60;
    Canvas canvas(w, h);
    int x0 = left, x1 = w - right, y0 = h - bottom, y1 = top;
    int lastStage = 1;
    double maxTime = 10;
    auto players = Players(all);
    // The time scale fits this player only, so only this player's times are drawn against it.
    auto first = players.empty() ? std::vector<StageStats>{} : OfPlayer(all, players[0]);
    for (auto& s : all) lastStage = std::max(lastStage, s.stage);
    for (auto& s : first) maxTime = std::max(maxTime, s.medianTime);
    // Rounds up to whole minutes, so a longest median of 130 s gives a scale to 180 with marks at
    // 0, 45, 90, 135 and 180. As maxTime starts at 10, the scale is at least 60 and never divides
    // by zero.
    maxTime = std::ceil(maxTime / 60) * 60;
    // The half puts a stage in the middle of its slot. With 100 stages each slot is 10.6 pixels
    // wide, so stage 1 is at x 75 and stage 100 at 1124.
    auto sx = [&](double stage) { return x0 + static_cast<int>((stage - 0.5) / lastStage * (x1 - x0)); };
    // Higher rates need smaller y: 0.5 is at 580 - 265 = 315.
    auto syWin = [&](double rate) { return y0 - static_cast<int>(rate * (y0 - y1)); };
    auto syTime = [&](double t) { return y0 - static_cast<int>(t / maxTime * (y0 - y1)); };
    for (int i = 0; i <= 4; ++i) {
        int y = syWin(i / 4.0);
        canvas.Line(x0, y, x1, y, kGrid);
        canvas.Text(8, y - 5, std::to_string(i * 25) + "%", kWin);
        canvas.Text(x1 + 8, y - 5, std::to_string(static_cast<int>(maxTime * i / 4)), kTime);
    }
    // The 2 leaves a gap between bars: 100 stages give 1060 / 100 - 2 = 8 pixels. The floor of 1
    // keeps a bar visible when the stages are many.
    int barWidth = std::max(1, (x1 - x0) / std::max(1, lastStage) - 2);
    bool humanShown = std::find(players.begin(), players.end(), "human") != players.end();
    for (auto& s : OfPlayer(all, "expert")) {
        int x = sx(s.stage);
        canvas.Box(x - barWidth / 2, syWin(s.winRate), x + (barWidth - 1) / 2, y0, humanShown ? 0xa9d3bb : kWin);
    }
    if (humanShown) {
        for (double d : {-kBandTolerance, kBandTolerance})
            canvas.Line(sx(1), syWin(TargetWinRate(1) + d), sx(lastStage), syWin(TargetWinRate(lastStage) + d),
                        kTarget);
        canvas.Line(sx(1), syWin(TargetWinRate(1)), sx(lastStage), syWin(TargetWinRate(lastStage)), kTarget, 3);
        auto human = OfPlayer(all, "human");
        // Starts at 1 because each line joins a stage to the one before it in the list; a single
        // stage draws nothing.
        for (size_t i = 1; i < human.size(); ++i)
            canvas.Line(sx(human[i - 1].stage), syWin(human[i - 1].winRate), sx(human[i].stage),
                        syWin(human[i].winRate), kHuman, 3);
    }
    for (size_t i = 1; i < first.size(); ++i)
        canvas.Line(sx(first[i - 1].stage), syTime(first[i - 1].medianTime), sx(first[i].stage),
                    syTime(first[i].medianTime), kTime, humanShown ? 1 : 3);
    // The stages far off the curve, marked under the axis.
    for (auto& s : FarOffCurve(first, 5)) canvas.Box(sx(s.stage) - 3, y0 + 4, sx(s.stage) + 3, y0 + 10, kMark);
    canvas.Line(x0, y0, x1, y0, kInk, 2);
    canvas.Line(x0, y0, x0, y1, kInk, 2);
    canvas.Line(x1, y0, x1, y1, kInk, 2);
    // A character takes 4 * 2 = 8 pixels at the default scale, so 8 to the left centres a label of
    // two digits.
    for (int stage = 10; stage <= lastStage; stage += 10)
        canvas.Text(sx(stage) - 8, y0 + 16, std::to_string(stage), kInk);
    canvas.Text(x0, 16, humanShown ? "WIN RATE: EXPERT (BARS)" : "WIN RATE", kWin, 3);
    if (humanShown) canvas.Text(x0 + 420, 16, "HUMAN", kHuman, 3), canvas.Text(x0 + 520, 16, "TARGET", kTarget, 3);
    canvas.Text(x1 - 200, 16, "MEDIAN TIME (S)", kTime, 3);
    canvas.Text((x0 + x1) / 2 - 30, h - 24, "STAGE", kInk, 3);
    return canvas.picture;
}

// Joined with a slash, not a comma, so that a list stays one field of the CSV: 3, 0, 2 gives
// 3/0/2.
std::string Counts(const std::vector<int>& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) out += '/';
        out += std::to_string(v[i]);
    }
    return out;
}

}  // namespace

// Counts the stages down, so the last stage is played first, and keeps the players of one stage
// and seed next to each other. Stages 1 to 2 with 2 seeds and 2 players make 8 runs, the first
// being stage 2, seed 1, row 1. The report does not depend on this order, since main sorts the
// records afterwards.
std::vector<RunPlan> PlanRuns(int firstStage, int lastStage, int seeds, const std::vector<std::string>& players,
                              std::optional<int> row) {
    std::vector<RunPlan> plan;
    for (int stage = lastStage; stage >= firstStage; --stage)
        for (int seed = 1; seed <= seeds; ++seed)
            for (auto& player : players) plan.push_back({player, stage, seed, row.value_or(stage - 1)});
    return plan;
}

double TargetWinRate(int stage) {
    // The bands' middles are stages 5.5 and 95.5.
    double t = std::clamp((stage - 5.5) / 90.0, 0.0, 1.0);
    // Stage 50.5 would lie halfway between the two ends; stages up to 5 get kTargetFirst and
    // stages from 96 on kTargetLast, because t is clamped.
    return kTargetFirst + (kTargetLast - kTargetFirst) * t;
}

// The human-like player is held to the target line, any other player only to the floor. stagesOff
// is collected for all players but decides only for the human.
bool CurveCheck::Meets() const {
    return player == "human" ? bandsOnLine && static_cast<int>(stagesOff.size()) <= kStagesOffAllowed : expertFloor;
}

// Works on bands of ten stages, pooling wins and runs so that a stage with more runs weighs more.
// Rows of other players are skipped, so the full list can be passed in.
CurveCheck CheckCurve(const std::vector<StageStats>& stages, const std::string& player) {
    CurveCheck check;
    check.player = player;
    std::vector<int> wins(10, 0), runs(10, 0);
    for (auto& s : stages) {
        // Stages outside 1 to 100 would index past the ten bands.
        if (s.player != player || s.stage < 1 || s.stage > 100) continue;
        // Subtracting 1 first keeps stage 10 in band 0 and stage 100 in band 9.
        size_t band = static_cast<size_t>((s.stage - 1) / 10);
        wins[band] += s.wins;
        runs[band] += s.runs;
        double p = TargetWinRate(s.stage);
        // The standard error of a win rate over that many runs. With p at 0.5 and 5 runs it is
        // 0.224, so only 0 or 5 wins lie more than 0.447 away and count as off; with 20 runs a
        // distance above 0.224 is enough.
        double se = s.runs ? std::sqrt(p * (1 - p) / s.runs) : 1;
        if (s.runs && std::fabs(s.winRate - p) > 2 * se) check.stagesOff.push_back(s.stage);
    }
    std::vector<std::vector<double>> bandTimes(10);
    for (auto& s : stages)
        if (s.player == player && s.stage >= 1 && s.stage <= 100)
            bandTimes[static_cast<size_t>((s.stage - 1) / 10)].push_back(s.medianTime);
    // Needs its own pass, as a band's median is known only once all its times are collected. Times
    // of 60, 60 and 150 have the median 60, so the third, above 120, is listed.
    for (auto& s : stages)
        if (s.player == player && s.stage >= 1 && s.stage <= 100 &&
            s.medianTime > 2 * Median(bandTimes[static_cast<size_t>((s.stage - 1) / 10)]))
            check.penned.push_back(s.stage);
    check.bandsOnLine = check.expertFloor = true;
    bool any = false;
    for (size_t b = 0; b < 10; ++b) {
        // -1 marks a band without runs. It still gets its place in bandRates, so the table keeps
        // ten columns, but it decides neither test.
        double rate = runs[b] ? static_cast<double>(wins[b]) / runs[b] : -1;
        check.bandRates.push_back(rate);
        if (rate < 0) continue;
        any = true;
        int middle = static_cast<int>(b) * 10 + 5;
        // The middle of a band lies between two stages, so the line there is the mean of both: for
        // stages 11 to 20 that is stages 15 and 16.
        double line = (TargetWinRate(middle) + TargetWinRate(middle + 1)) / 2;
        // The small extra keeps rounding from refusing a rate that lies exactly at the tolerance.
        if (std::fabs(rate - line) > kBandTolerance + 1e-9) check.bandsOnLine = false;
        if (rate < kExpertFloor) check.expertFloor = false;
    }
    // Both flags start as true, so without this a player with no runs would meet the target.
    if (!any) check.bandsOnLine = check.expertFloor = false;
    return check;
}

// Returns nothing unless the text is a JSON object with a string as outcome; an empty text, as
// from a result file that was not written, is refused this way too. Other fields may be missing.
std::optional<RunRecord> ParseResult(const std::string& json) {
    // The false turns exceptions off: broken text gives a discarded value, which is tested next.
    auto j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("outcome") || !j["outcome"].is_string()) return std::nullopt;
    RunRecord r;
    r.stage = j.value("stage", 0);
    r.seed = j.value("seed", 0);
    r.outcome = j["outcome"].get<std::string>();
    if (j.contains("cause") && j["cause"].is_string()) r.cause = j["cause"].get<std::string>();
    r.time = j.value("time", 0.0);
    r.livesLost = j.value("livesLost", 0);
    r.enemiesDestroyed = j.value("enemiesDestroyed", 0);
    if (j.contains("row") && j["row"].is_number_integer()) r.row = j["row"].get<int>();
    auto counts = [&](const char* key, std::vector<int>& into) {
        if (!j.contains(key) || !j[key].is_array()) return;
        // An entry that is not an integer becomes 0 and is not dropped, so the entries after it
        // keep their positions.
        for (auto& v : j[key]) into.push_back(v.is_number_integer() ? v.get<int>() : 0);
    };
    counts("rowKinds", r.rowKinds);
    counts("killsByKind", r.killsByKind);
    return r;
}

// Counts cells of the map's layers. Text that does not parse or has no layers gives the counts as
// they start.
Obstacles CountObstacles(const std::string& mapJson) {
    Obstacles o;
    auto j = nlohmann::json::parse(mapJson, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("layers") || !j["layers"].is_array()) return o;
    int width = j.value("width", 56);
    for (auto& layer : j["layers"]) {
        if (!layer.is_object() || !layer.contains("data") || !layer["data"].is_array()) continue;
        std::string name = layer.value("name", "");
        auto& data = layer["data"];
        for (size_t i = 0; i < data.size(); ++i) {
            if (!data[i].is_number_integer()) continue;
            int v = data[i].get<int>();
            // The layer is one flat list, row after row: with width 56, index 115 is row 2, column
            // 3.
            int r = static_cast<int>(i) / width, c = static_cast<int>(i) % width;
            bool evenEven = battlefield::IsAnchor(r, c);
            if (name == battlefield::kTerrainLayer) {
                const auto kind = battlefield::TerrainKind(v);
                // Brick is counted cell by cell, while steel, water and trees are counted at
                // anchor cells only, 4 for each, so the four numbers are all in cells.
                if (kind == battlefield::TileKind::Brick) ++o.bricks;
                if (evenEven && kind == battlefield::TileKind::Steel) o.steel += 4;
                if (evenEven && kind == battlefield::TileKind::Water) o.water += 4;
            } else if (name == battlefield::kTreeLayer && evenEven && battlefield::Placed(v)) {
                o.trees += 4;
            }
        }
    }
    return o;
}

std::vector<StageStats> Summarise(const std::vector<RunRecord>& runs) {
    // The expert first, as the report always showed it; then the other players by name.
    auto order = [](const std::string& p) { return std::pair{p != "expert", p}; };
    // The player part of the key is a pair whose first half is false for the expert, and false
    // sorts before true. The lists hold pointers into runs, so runs must not change while they are
    // in use.
    std::map<std::pair<std::pair<bool, std::string>, int>, std::vector<const RunRecord*>> byStage;
    for (auto& r : runs) byStage[{order(r.player), r.stage}].push_back(&r);
    std::vector<StageStats> out;
    for (auto& [key, list] : byStage) {
        StageStats s;
        s.player = key.first.second;
        s.stage = key.second;
        std::vector<double> winTimes, lossTimes, decided, all;
        for (auto* r : list) {
            // Counts failed and undecided runs too, so they lower the win rate: 3 won, 1 lost and
            // 1 failed make 0.6.
            ++s.runs;
            all.push_back(r->time);
            if (r->outcome == "won") ++s.wins, winTimes.push_back(r->time), decided.push_back(r->time);
            if (r->outcome == "lost") {
                ++s.losses;
                lossTimes.push_back(r->time);
                decided.push_back(r->time);
                if (r->cause == "castle") ++s.lostToCastle;
                if (r->cause == "lives") ++s.lostToLives;
            }
            if (r->outcome == "undecided") ++s.undecided;
            if (r->outcome == "failed") ++s.failed;
            s.livesLost += r->livesLost;
            s.enemiesDestroyed += r->enemiesDestroyed;
        }
        s.winRate = s.runs ? static_cast<double>(s.wins) / s.runs : 0;
        s.medianWinTime = Median(winTimes);
        s.medianLossTime = Median(lossTimes);
        // Uses the runs that were won or lost, and all runs only when there are none, so a stage
        // that was never decided still has a time for the chart and the fit.
        s.medianTime = std::max(0.0, Median(decided.empty() ? all : decided));
        // Up to here both fields hold sums over the runs; now they become averages a run.
        if (s.runs) s.livesLost /= s.runs, s.enemiesDestroyed /= s.runs;
        out.push_back(s);
    }
    return out;
}

namespace {
// The curve of one player's stages.
void ScoreOnePlayer(std::vector<StageStats>& stages) {
    // The curve is a straight line through (stage, value) fitted by Theil and Sen: its slope is
    // the median of the slopes of all pairs, its offset the median of what is left. Up to about
    // three stages in ten may be far off without moving it, also when they bunch together.
    auto fit = [&](auto field) {
        // Win rates 1.0, 0.9, 0.8, 0.7 and 0.1 on stages 1 to 5 make ten pairs. Six slopes are
        // -0.1 and the four with stage 5 are steeper, so the median stays -0.1. The offsets are
        // four times 1.1 and once 0.6, so the offset is 1.1, and the line expects 0.6 at stage 5.
        std::vector<double> slopes, offsets;
        for (size_t i = 0; i < stages.size(); ++i)
            for (size_t k = i + 1; k < stages.size(); ++k)
                if (stages[k].stage != stages[i].stage)
                    slopes.push_back((field(stages[k]) - field(stages[i])) / (stages[k].stage - stages[i].stage));
        // A single stage has no pairs: the slope is 0 and the offset its own value, so it lies
        // exactly on its curve.
        double slope = slopes.empty() ? 0 : Median(slopes);
        for (auto& s : stages) offsets.push_back(field(s) - slope * s.stage);
        double offset = offsets.empty() ? 0 : Median(offsets);
        return std::pair{slope, offset};
    };
    auto [winSlope, winOffset] = fit([](const StageStats& s) { return s.winRate; });
    auto [timeSlope, timeOffset] = fit([](const StageStats& s) { return s.medianTime; });
    std::vector<double> winDev, timeDev;
    for (auto& s : stages) {
        // The line can leave the range of a rate. Where it gives 1.04, a stage won in all its runs
        // would otherwise count as below the curve.
        s.winExpected = std::clamp(winOffset + winSlope * s.stage, 0.0, 1.0);
        s.timeExpected = std::max(0.0, timeOffset + timeSlope * s.stage);
        winDev.push_back(std::fabs(s.winRate - s.winExpected));
        timeDev.push_back(std::fabs(s.medianTime - s.timeExpected));
    }
    // Median absolute deviations, floored so that a flat curve does not make every wobble huge.
    double winScale = std::max(Median(winDev), 0.1), timeScale = std::max(Median(timeDev), 5.0);
    for (auto& s : stages) {
        // In the example above the deviations are 0, 0, 0, 0 and 0.5 with the median 0, so the
        // floor of 0.1 applies and stage 5 scores (0.1 - 0.6) / 0.1 = -5. The sign tells harder
        // (negative) from easier.
        s.winScore = (s.winRate - s.winExpected) / winScale;
        s.timeScore = (s.medianTime - s.timeExpected) / timeScale;
        // Both directions count alike, and time weighs half: scores of -5 and 2 give 6.
        s.offCurve = std::fabs(s.winScore) + 0.5 * std::fabs(s.timeScore);
    }
}
}  // namespace

// Each player gets a curve of their own, so a weaker player's stages are not measured against a
// stronger one's.
void ScoreAgainstCurve(std::vector<StageStats>& all) {
    std::map<std::string, std::vector<StageStats>> byPlayer;
    for (auto& s : all) byPlayer[s.player].push_back(s);
    for (auto& [player, stages] : byPlayer) ScoreOnePlayer(stages);
    std::map<std::string, size_t> next;
    // The groups kept the order of all, so taking the next row of the same player puts each scored
    // copy back in its old place.
    for (auto& s : all) s = byPlayer[s.player][next[s.player]++];
}

// Sorts a copy, so the caller's list stays in stage order. The sort is stable: stages with equal
// scores keep their order, and the same input gives the same choice.
std::vector<StageStats> FarOffCurve(const std::vector<StageStats>& stages, int count) {
    std::vector<StageStats> sorted = stages;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const StageStats& a, const StageStats& b) { return a.offCurve > b.offCurve; });
    if (static_cast<int>(sorted.size()) > count) sorted.resize(static_cast<size_t>(count));
    return sorted;
}

std::string MedianTimesJson(const std::vector<StageStats>& stages, const std::string& player,
                            const std::string& commandLine) {
    nlohmann::json times = nlohmann::json::object();
    for (auto& s : stages)
        if (s.player == player && s.medianWinTime > 0)
            times[std::to_string(s.stage)] = std::round(s.medianWinTime * 10) / 10;
    nlohmann::json doc = {{"madeBy", commandLine}, {"player", player}, {"medianSeconds", times}};
    return doc.dump(1) + "\n";
}

// Returns false at the first output that fails; files written before it stay in the folder. The
// stages must have been through ScoreAgainstCurve, as their expected values and scores are printed
// here.
bool WriteReport(const std::filesystem::path& folder, const std::vector<RunRecord>& runs,
                 const std::vector<StageStats>& stages, const std::string& commandLine, double wallSeconds) {
    std::error_code ec;
    // The error code is not looked at here: without the folder runs.csv cannot be opened, and the
    // test after its rows returns false.
    std::filesystem::create_directories(folder, ec);
    {
        std::ofstream out(folder / "runs.csv");
        out << "player,stage,seed,row,outcome,cause,time,livesLost,enemiesDestroyed,killsByKind,rowKinds,sanitizer,"
               "exitCode\n";
        for (auto& r : runs)
            out << r.player << ',' << r.stage << ',' << r.seed << ',' << r.row << ',' << r.outcome << ',' << r.cause
                << ',' << Fixed(r.time, 3) << ',' << r.livesLost << ',' << r.enemiesDestroyed << ','
                << Counts(r.killsByKind) << ',' << Counts(r.rowKinds) << ',' << (r.sanitizer ? 1 : 0) << ','
                << r.exitCode << '\n';
        if (!out) return false;
    }
    {
        std::ofstream out(folder / "stages.csv");
        out << "player,stage,runs,winRate,medianWinTime,medianLossTime,medianTime,livesLost,lostToCastle,lostToLives,"
               "undecided,enemiesDestroyed,bricks,steel,water,trees,winExpected,timeExpected,offCurve,target\n";
        for (auto& s : stages)
            out << s.player << ',' << s.stage << ',' << s.runs << ',' << Fixed(s.winRate, 3) << ','
                << Fixed(s.medianWinTime, 1) << ',' << Fixed(s.medianLossTime, 1) << ',' << Fixed(s.medianTime, 1)
                << ',' << Fixed(s.livesLost, 2) << ',' << s.lostToCastle << ',' << s.lostToLives << ',' << s.undecided
                << ',' << Fixed(s.enemiesDestroyed, 1) << ',' << s.obstacles.bricks << ',' << s.obstacles.steel << ','
                << s.obstacles.water << ',' << s.obstacles.trees << ',' << Fixed(s.winExpected, 3) << ','
                << Fixed(s.timeExpected, 1) << ',' << Fixed(s.offCurve, 2) << ',' << Fixed(TargetWinRate(s.stage), 3)
                << '\n';
        if (!out) return false;
    }
    if (!platform::SavePng(DrawChart(stages), folder / "chart.png")) return false;

    auto players = Players(stages);
    std::ofstream md(folder / "summary.md");
    md << "# Difficulty report\n\n";
    int seeds = 0;
    // PlanRuns numbers the seeds from 1, so the highest one is also their number.
    for (auto& r : runs) seeds = std::max(seeds, r.seed);
    // The four blanks before the command line make it a code block in Markdown, so its dashes and
    // stars are shown as typed.
    md << "Made with (" << runs.size() << " runs, " << seeds << " seeds a stage and player, " << Fixed(wallSeconds, 0)
       << " s of wall time):\n\n    " << commandLine << "\n\n";
    md << "Each run plays its stage's wave row as the Next button leaves it (stored \"State\" = stage - 1) unless "
          "the command names a row; every player plays the same stages, seeds and rows. Times are game seconds from "
          "the start of play to the outcome.\n\n";
    md << "![win rate and median time against the stage](chart.png)\n\n";
    for (auto& player : players) {
        int wins = 0, total = 0;
        for (auto& r : runs)
            if (r.player == player) wins += r.outcome == "won", ++total;
        md << "The " << player << " player won **" << wins << " of " << total << "** runs ("
           << Fixed(total ? 100.0 * wins / total : 0, 1) << " %).\n\n";
    }
    md << "## Against the target curve\n\n";
    md << "The target: the human-like player's win rate falls on a straight line from " << Fixed(kTargetFirst * 100, 0)
       << " % (stages 1-10) to " << Fixed(kTargetLast * 100, 1) << " % (stages 91-100); every band of ten stages "
       << "within " << Fixed(kBandTolerance * 100, 0) << " points of the line, at most " << kStagesOffAllowed
       << " stages outside two standard errors of it; the expert wins at least " << Fixed(kExpertFloor * 100, 0)
       << " % of every band (the target and the reasons for it: docs/difficulty/target-curve.md).\n\n";
    md << "| player | 1-10 | 11-20 | 21-30 | 31-40 | 41-50 | 51-60 | 61-70 | 71-80 | 81-90 | 91-100 | stages off "
          "| meets |\n|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    auto list = [](const std::vector<int>& v) {
        std::string out;
        for (int x : v) {
            if (!out.empty()) out += ", ";
            out += std::to_string(x);
        }
        return out.empty() ? std::string("none") : out;
    };
    md << "| target |";
    for (int b = 0; b < 10; ++b)
        md << " " << Fixed((TargetWinRate(b * 10 + 5) + TargetWinRate(b * 10 + 6)) * 50, 0) << " % |";
    md << " | |\n";
    for (auto& player : players) {
        auto check = CheckCurve(stages, player);
        md << "| " << player << " |";
        for (double r : check.bandRates) md << " " << (r < 0 ? "–" : Fixed(r * 100, 0) + " %") << " |";
        // Only the human-like player is held to the stages off the line, so the others show a dash
        // here even when their list is not empty.
        md << " " << (player == "human" ? std::to_string(check.stagesOff.size()) : "–") << " | "
           << (check.Meets() ? "yes" : "**no**") << " |\n";
    }
    md << "\n";
    for (auto& player : players) {
        auto check = CheckCurve(stages, player);
        if (player == "human")
            md << "Stages outside two standard errors of the line: " << list(check.stagesOff) << ".\n\n";
        md << "Stages of the " << player
           << " player whose median time is over twice their band's (enemies penned): " << list(check.penned)
           << ".\n\n";
    }
    for (auto& player : players) {
        auto mine = OfPlayer(stages, player);
        md << "## Stages far off the " << player << " player's own curve\n\n";
        md << "The curve is a straight line through the stages' win rates (and one through their median times), "
              "fitted so that a few stages far off do not bend it (Theil-Sen: the median slope of all pairs). The "
              "score adds a stage's distance from the win-rate line and half its distance from the time line, each "
              "over the typical distance of all stages.\n\n";
        md << "| stage | win rate | curve expects | target | median time | curve expects | losses: castle / lives / "
              "undecided | score |\n|---|---|---|---|---|---|---|---|\n";
        // A score only ranks stages within one player: each has a curve and scales of their own,
        // so the list is made from that player's rows alone.
        for (auto& s : FarOffCurve(mine, 5))
            md << "| " << s.stage << " | " << Fixed(s.winRate * 100, 0) << " % | " << Fixed(s.winExpected * 100, 0)
               << " % | " << Fixed(TargetWinRate(s.stage) * 100, 0) << " % | " << Fixed(s.medianTime, 1) << " s | "
               << Fixed(s.timeExpected, 1) << " s | " << s.lostToCastle << " / " << s.lostToLives << " / "
               << s.undecided << " | " << Fixed(s.offCurve, 1) << " |\n";
        md << "\n";
    }
    for (auto& player : players) {
        md << "## Every stage: the " << player << " player\n\n";
        md << "| stage | win rate | median time won | median time lost | lives lost | lost: castle / lives | "
              "undecided | enemies destroyed | bricks | steel | water | trees |\n"
              "|---|---|---|---|---|---|---|---|---|---|---|---|\n";
        for (auto& s : OfPlayer(stages, player))
            md << "| " << s.stage << " | " << Fixed(s.winRate * 100, 0) << " % | " << Fixed(s.medianWinTime, 1) << " | "
               << Fixed(s.medianLossTime, 1) << " | " << Fixed(s.livesLost, 1) << " | " << s.lostToCastle << " / "
               << s.lostToLives << " | " << s.undecided << " | " << Fixed(s.enemiesDestroyed, 1) << " | "
               << s.obstacles.bricks << " | " << s.obstacles.steel << " | " << s.obstacles.water << " | "
               << s.obstacles.trees << " |\n";
        md << "\n";
    }
    return static_cast<bool>(md);
}

}  // namespace report
