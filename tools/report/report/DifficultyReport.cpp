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

double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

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
        picture.rgba.assign(static_cast<size_t>(w * h * 4), 255);
    }
    void Dot(int x, int y, uint32_t rgb) {
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
        size_t i = static_cast<size_t>((y * picture.width + x) * 4);
        picture.rgba[i] = static_cast<uint8_t>(rgb >> 16);
        picture.rgba[i + 1] = static_cast<uint8_t>(rgb >> 8);
        picture.rgba[i + 2] = static_cast<uint8_t>(rgb);
        picture.rgba[i + 3] = 255;
    }
    void Box(int x0, int y0, int x1, int y1, uint32_t rgb) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Dot(x, y, rgb);
    }
    void Line(int x0, int y0, int x1, int y1, uint32_t rgb, int thick = 1) {
        int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= steps; ++i) {
            int x = x0 + (steps ? (x1 - x0) * i / steps : 0), y = y0 + (steps ? (y1 - y0) * i / steps : 0);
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
            {'/', "001001010100100"}, {'-', "000000111000000"},
        };
        for (char ch : text) {
            auto it = kGlyphs.find(ch);
            if (it != kGlyphs.end())
                for (int r = 0; r < 5; ++r)
                    for (int c = 0; c < 3; ++c)
                        if (it->second[r * 3 + c] == '1')
                            Box(x + c * scale, y + r * scale, x + c * scale + scale - 1, y + r * scale + scale - 1,
                                rgb);
            x += 4 * scale;
        }
    }
};

constexpr uint32_t kInk = 0x30343a, kGrid = 0xdde1e6, kWin = 0x2f8f5b, kTime = 0xc0572b, kMark = 0xd0342c;

platform::Picture DrawChart(const std::vector<StageStats>& stages) {
    const int w = 1200, h = 640, left = 70, right = 70, top = 50, bottom = 60;
    Canvas canvas(w, h);
    int x0 = left, x1 = w - right, y0 = h - bottom, y1 = top;
    int lastStage = 1;
    double maxTime = 10;
    for (auto& s : stages) {
        lastStage = std::max(lastStage, s.stage);
        maxTime = std::max(maxTime, s.medianTime);
    }
    maxTime = std::ceil(maxTime / 60) * 60;
    auto sx = [&](double stage) { return x0 + static_cast<int>((stage - 0.5) / lastStage * (x1 - x0)); };
    auto syWin = [&](double rate) { return y0 - static_cast<int>(rate * (y0 - y1)); };
    auto syTime = [&](double t) { return y0 - static_cast<int>(t / maxTime * (y0 - y1)); };
    for (int i = 0; i <= 4; ++i) {
        int y = syWin(i / 4.0);
        canvas.Line(x0, y, x1, y, kGrid);
        canvas.Text(8, y - 5, std::to_string(i * 25) + "%", kWin);
        canvas.Text(x1 + 8, y - 5, std::to_string(static_cast<int>(maxTime * i / 4)), kTime);
    }
    int barWidth = std::max(1, (x1 - x0) / std::max(1, lastStage) - 2);
    for (auto& s : stages) {
        int x = sx(s.stage);
        canvas.Box(x - barWidth / 2, syWin(s.winRate), x + (barWidth - 1) / 2, y0, s.offCurve > 0 ? kWin : kWin);
    }
    // Median time as a line over the bars.
    for (size_t i = 1; i < stages.size(); ++i)
        canvas.Line(sx(stages[i - 1].stage), syTime(stages[i - 1].medianTime), sx(stages[i].stage),
                    syTime(stages[i].medianTime), kTime, 3);
    // The stages far off the curve, marked under the axis.
    for (auto& s : FarOffCurve(stages, 5)) canvas.Box(sx(s.stage) - 3, y0 + 4, sx(s.stage) + 3, y0 + 10, kMark);
    canvas.Line(x0, y0, x1, y0, kInk, 2);
    canvas.Line(x0, y0, x0, y1, kInk, 2);
    canvas.Line(x1, y0, x1, y1, kInk, 2);
    for (int stage = 10; stage <= lastStage; stage += 10)
        canvas.Text(sx(stage) - 8, y0 + 16, std::to_string(stage), kInk);
    canvas.Text(x0, 16, "WIN RATE", kWin, 3);
    canvas.Text(x1 - 200, 16, "MEDIAN TIME (S)", kTime, 3);
    canvas.Text((x0 + x1) / 2 - 30, h - 24, "STAGE", kInk, 3);
    return canvas.picture;
}

}  // namespace

std::optional<RunRecord> ParseResult(const std::string& json) {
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
    return r;
}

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
            int r = static_cast<int>(i) / width, c = static_cast<int>(i) % width;
            bool evenEven = battlefield::IsAnchor(r, c);
            if (name == battlefield::kTerrainLayer) {
                const auto kind = battlefield::TerrainKind(v);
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
    std::map<int, std::vector<const RunRecord*>> byStage;
    for (auto& r : runs) byStage[r.stage].push_back(&r);
    std::vector<StageStats> out;
    for (auto& [stage, list] : byStage) {
        StageStats s;
        s.stage = stage;
        std::vector<double> winTimes, lossTimes, decided, all;
        for (auto* r : list) {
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
        s.medianTime = std::max(0.0, Median(decided.empty() ? all : decided));
        if (s.runs) s.livesLost /= s.runs, s.enemiesDestroyed /= s.runs;
        out.push_back(s);
    }
    return out;
}

void ScoreAgainstCurve(std::vector<StageStats>& stages) {
    // The curve is a straight line through (stage, value) fitted by Theil and Sen: its slope is
    // the median of the slopes of all pairs, its offset the median of what is left. Up to about
    // three stages in ten may be far off without moving it, also when they bunch together.
    auto fit = [&](auto field) {
        std::vector<double> slopes, offsets;
        for (size_t i = 0; i < stages.size(); ++i)
            for (size_t k = i + 1; k < stages.size(); ++k)
                if (stages[k].stage != stages[i].stage)
                    slopes.push_back((field(stages[k]) - field(stages[i])) / (stages[k].stage - stages[i].stage));
        double slope = slopes.empty() ? 0 : Median(slopes);
        for (auto& s : stages) offsets.push_back(field(s) - slope * s.stage);
        double offset = offsets.empty() ? 0 : Median(offsets);
        return std::pair{slope, offset};
    };
    auto [winSlope, winOffset] = fit([](const StageStats& s) { return s.winRate; });
    auto [timeSlope, timeOffset] = fit([](const StageStats& s) { return s.medianTime; });
    std::vector<double> winDev, timeDev;
    for (auto& s : stages) {
        s.winExpected = std::clamp(winOffset + winSlope * s.stage, 0.0, 1.0);
        s.timeExpected = std::max(0.0, timeOffset + timeSlope * s.stage);
        winDev.push_back(std::fabs(s.winRate - s.winExpected));
        timeDev.push_back(std::fabs(s.medianTime - s.timeExpected));
    }
    // Median absolute deviations, floored so that a flat curve does not make every wobble huge.
    double winScale = std::max(Median(winDev), 0.1), timeScale = std::max(Median(timeDev), 5.0);
    for (auto& s : stages) {
        s.winScore = (s.winRate - s.winExpected) / winScale;
        s.timeScore = (s.medianTime - s.timeExpected) / timeScale;
        s.offCurve = std::fabs(s.winScore) + 0.5 * std::fabs(s.timeScore);
    }
}

std::vector<StageStats> FarOffCurve(const std::vector<StageStats>& stages, int count) {
    std::vector<StageStats> sorted = stages;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const StageStats& a, const StageStats& b) { return a.offCurve > b.offCurve; });
    if (static_cast<int>(sorted.size()) > count) sorted.resize(static_cast<size_t>(count));
    return sorted;
}

bool WriteReport(const std::filesystem::path& folder, const std::vector<RunRecord>& runs,
                 const std::vector<StageStats>& stages, const std::string& commandLine, double wallSeconds) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    {
        std::ofstream out(folder / "runs.csv");
        out << "stage,seed,outcome,cause,time,livesLost,enemiesDestroyed,sanitizer,exitCode\n";
        for (auto& r : runs)
            out << r.stage << ',' << r.seed << ',' << r.outcome << ',' << r.cause << ',' << Fixed(r.time, 3) << ','
                << r.livesLost << ',' << r.enemiesDestroyed << ',' << (r.sanitizer ? 1 : 0) << ',' << r.exitCode
                << '\n';
        if (!out) return false;
    }
    {
        std::ofstream out(folder / "stages.csv");
        out << "stage,runs,winRate,medianWinTime,medianLossTime,medianTime,livesLost,lostToCastle,lostToLives,"
               "undecided,enemiesDestroyed,bricks,steel,water,trees,winExpected,timeExpected,offCurve\n";
        for (auto& s : stages)
            out << s.stage << ',' << s.runs << ',' << Fixed(s.winRate, 3) << ',' << Fixed(s.medianWinTime, 1) << ','
                << Fixed(s.medianLossTime, 1) << ',' << Fixed(s.medianTime, 1) << ',' << Fixed(s.livesLost, 2) << ','
                << s.lostToCastle << ',' << s.lostToLives << ',' << s.undecided << ',' << Fixed(s.enemiesDestroyed, 1)
                << ',' << s.obstacles.bricks << ',' << s.obstacles.steel << ',' << s.obstacles.water << ','
                << s.obstacles.trees << ',' << Fixed(s.winExpected, 3) << ',' << Fixed(s.timeExpected, 1) << ','
                << Fixed(s.offCurve, 2) << '\n';
        if (!out) return false;
    }
    if (!platform::SavePng(DrawChart(stages), folder / "chart.png")) return false;

    int wins = 0, total = 0;
    for (auto& r : runs) wins += r.outcome == "won", ++total;
    std::ofstream md(folder / "summary.md");
    md << "# Difficulty report\n\n";
    md << "The autoplay bot played every stage below with " << (stages.empty() ? 0 : stages[0].runs) << " seeds each ("
       << total << " runs, " << Fixed(wallSeconds, 0) << " s of wall time):\n\n    " << commandLine << "\n\n";
    md << "It won **" << wins << " of " << total << "** runs (" << Fixed(total ? 100.0 * wins / total : 0, 1)
       << " %). Times are game seconds from the start of play to the outcome.\n\n";
    md << "![win rate and median time against the stage](chart.png)\n\n";
    md << "## Stages far off the curve\n\n";
    md << "The curve is a straight line through the stages' win rates (and one through their median times), "
          "fitted so that a few stages far off do not bend it (Theil-Sen: the median slope of all pairs). The score "
          "adds a stage's distance from the win-rate line and half its distance from the time line, each over the "
          "typical distance of all stages.\n\n";
    md << "| stage | win rate | curve expects | median time | curve expects | losses: castle / lives / undecided | "
          "score |\n|---|---|---|---|---|---|---|\n";
    for (auto& s : FarOffCurve(stages, 5))
        md << "| " << s.stage << " | " << Fixed(s.winRate * 100, 0) << " % | " << Fixed(s.winExpected * 100, 0)
           << " % | " << Fixed(s.medianTime, 1) << " s | " << Fixed(s.timeExpected, 1) << " s | " << s.lostToCastle
           << " / " << s.lostToLives << " / " << s.undecided << " | " << Fixed(s.offCurve, 1) << " |\n";
    md << "\n## Every stage\n\n";
    md << "| stage | win rate | median time won | median time lost | lives lost | lost: castle / lives | undecided | "
          "enemies destroyed | bricks | steel | water | trees |\n|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (auto& s : stages)
        md << "| " << s.stage << " | " << Fixed(s.winRate * 100, 0) << " % | " << Fixed(s.medianWinTime, 1) << " | "
           << Fixed(s.medianLossTime, 1) << " | " << Fixed(s.livesLost, 1) << " | " << s.lostToCastle << " / "
           << s.lostToLives << " | " << s.undecided << " | " << Fixed(s.enemiesDestroyed, 1) << " | "
           << s.obstacles.bricks << " | " << s.obstacles.steel << " | " << s.obstacles.water << " | "
           << s.obstacles.trees << " |\n";
    return static_cast<bool>(md);
}

}  // namespace report
