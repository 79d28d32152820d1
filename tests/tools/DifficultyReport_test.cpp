// The difficulty report's sums: results read back from the game, obstacle counts of a map, and
// the stages it calls far off the curve.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include <nlohmann/json.hpp>

#include "report/DifficultyReport.h"
#include "support/ScratchDir.h"

namespace {

using report::RunRecord;

// Builds stages x seeds records, both numbered from 1, stage by stage and seed by seed within
// each. outcomeOf gets the record by reference and fills in the rest; what it leaves alone keeps
// RunRecord's own default, which some tests below rely on for the player.
std::vector<RunRecord> Runs(int stages, int seeds, auto outcomeOf) {
    std::vector<RunRecord> runs;
    for (int stage = 1; stage <= stages; ++stage)
        for (int seed = 1; seed <= seeds; ++seed) {
            RunRecord r;
            r.stage = stage;
            r.seed = seed;
            // Called only once stage and seed are set, since the callbacks work out their outcome
            // from them.
            outcomeOf(r);
            runs.push_back(r);
        }
    return runs;
}

// This text has no row, rowKinds or killsByKind and must still parse, so those three are optional.
TEST(DifficultyReport, ReadsTheGamesResult) {
    auto r = report::ParseResult(
        R"({"cause":"castle","enemiesDestroyed":7,"livesLost":1,"outcome":"lost","score":700,"seed":4,"stage":9,"time":31.5})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->stage, 9);
    EXPECT_EQ(r->seed, 4);
    EXPECT_EQ(r->outcome, "lost");
    EXPECT_EQ(r->cause, "castle");
    EXPECT_DOUBLE_EQ(r->time, 31.5);
    EXPECT_EQ(r->livesLost, 1);
    EXPECT_EQ(r->enemiesDestroyed, 7);
    // Empty text, or an object with little but a stage, gives no result rather than a half-filled
    // one.
    EXPECT_FALSE(report::ParseResult(""));
    EXPECT_FALSE(report::ParseResult("{\"stage\": 1}"));
}

TEST(DifficultyReport, ReadsTheRowAndTheKillsByKind) {
    // The two raw strings are joined by the compiler into one JSON object; the split only keeps
    // the lines short.
    auto r = report::ParseResult(
        R"({"cause":"lives","enemiesDestroyed":5,"killsByKind":[3,2],"livesLost":2,"outcome":"lost","row":41,)"
        R"("rowKinds":[12,8],"score":500,"seed":1,"stage":42,"time":80})");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->row, 41);
    EXPECT_EQ(r->rowKinds, (std::vector<int>{12, 8}));
    EXPECT_EQ(r->killsByKind, (std::vector<int>{3, 2}));
    EXPECT_EQ(r->cause, "lives");
}

TEST(DifficultyReport, EveryPlayerPlaysTheSameStagesSeedsAndRows) {
    struct Case {
        std::optional<int> row;
        int rowOfStage7;
    };
    // With no row asked for, stage 7 gets row 7 - 1 = 6; with row 12 asked for, it gets 12.
    for (Case c : {Case{std::nullopt, 6}, Case{12, 12}}) {
        auto plan = report::PlanRuns(5, 7, 3, {"expert", "human"}, c.row);
        // Stages 5 to 7, three seeds and two players: 3 x 3 x 2 = 18 runs.
        ASSERT_EQ(plan.size(), 3u * 3u * 2u);
        EXPECT_EQ(plan.front().stage, 7) << "the late stages first";
        std::map<std::tuple<int, int, int>, std::set<std::string>> players;
        for (auto& run : plan) {
            if (!c.row) {
                EXPECT_EQ(run.row, run.stage - 1) << "the row Next leaves for the stage";
            }
            if (run.stage == 7) {
                EXPECT_EQ(run.row, c.rowOfStage7);
            }
            players[{run.stage, run.seed, run.row}].insert(run.player);
        }
        // 18 runs fall on 3 x 3 = 9 keys, two players to each. Had the players been given
        // different rows, there would be more keys, each with a single name.
        EXPECT_EQ(players.size(), 9u);
        for (auto& [key, who] : players) EXPECT_EQ(who, (std::set<std::string>{"expert", "human"}));
    }
}

TEST(DifficultyReport, ChecksEachPlayerAgainstTheTargetCurve) {
    // The human wins what the line asks to the run; the expert everything but one stage of a band.
    auto runs = Runs(100, 20, [](RunRecord& r) {
        // Seeds run 1 to 20, so comparing with the rounded count gives exactly that many wins. The
        // rate is then within half a run, 0.025, of the target: 0.63 would give lround(12.6) = 13
        // wins, or 0.65.
        r.player = "human";
        r.outcome = r.seed <= std::lround(20 * report::TargetWinRate(r.stage)) ? "won" : "lost";
    });
    // No player is set here, and the check below that the expert comes first shows these runs
    // count as the expert's.
    auto expert = Runs(100, 20, [](RunRecord& r) { r.outcome = r.stage == 55 && r.seed <= 10 ? "lost" : "won"; });
    runs.insert(runs.end(), expert.begin(), expert.end());
    auto stages = report::Summarise(runs);
    ASSERT_EQ(stages.size(), 200u);
    EXPECT_EQ(stages.front().player, "expert") << "the expert first";
    auto human = report::CheckCurve(stages, "human");
    EXPECT_TRUE(human.bandsOnLine);
    EXPECT_TRUE(human.stagesOff.empty());
    EXPECT_TRUE(human.Meets());
    auto bot = report::CheckCurve(stages, "expert");
    // Stage 55 loses 10 of its 20 runs, a rate of 0.5; with nine other stages at 1 the band's mean
    // is 9.5 / 10 = 0.95.
    EXPECT_NEAR(bot.bandRates[5], 0.95, 1e-9);
    EXPECT_TRUE(bot.Meets());

    // A human who wins everything is off the line in every band but the first.
    for (auto& s : stages)
        if (s.player == "human") s.wins = s.runs, s.winRate = 1;
    // The loop changed wins and winRate together, so each summary still agrees with itself.
    auto easy = report::CheckCurve(stages, "human");
    EXPECT_FALSE(easy.bandsOnLine);
    EXPECT_GT(easy.stagesOff.size(), 5u);
    EXPECT_FALSE(easy.Meets());
}

TEST(DifficultyReport, TheMedianTimesTableIsTheHumanPlayersWonRuns) {
    auto runs = Runs(3, 4, [](RunRecord& r) {
        r.player = "human";
        // Stage 1's won times are 11, 21 and 31, median 21. Seed 4 is lost at 41 s; if lost runs
        // were counted too, the median would move to 26.
        r.outcome = r.stage == 3 || r.seed == 4 ? "lost" : "won";
        r.time = 10.0 * r.seed + r.stage;
    });
    auto stages = report::Summarise(runs);
    auto j = nlohmann::json::parse(report::MedianTimesJson(stages, "human", "ironmoor_report --write-times"));
    EXPECT_EQ(j["medianSeconds"], (nlohmann::json{{"1", 21.0}, {"2", 22.0}})) << "stage 3 was never won";
    EXPECT_EQ(j["madeBy"], "ironmoor_report --write-times");
}

TEST(DifficultyReport, CountsAMapsObstacles) {
    // Two bricks, one steel group (its even-even cell builds it), one water group, one tree group;
    // a steel value on an odd cell builds nothing.
    std::vector<int> terrain(56 * 56, 0), trees(56 * 56, 0);
    // A cell's index is row * 56 + column.
    terrain[0] = 9;
    terrain[1] = 24;
    terrain[2 * 56 + 2] = 11;
    terrain[3 * 56 + 5] = 11;
    terrain[4 * 56 + 4] = 13;
    trees[6 * 56 + 6] = 3;
    nlohmann::json doc = {{"width", 56},
                          {"height", 56},
                          {"layers", {{{"name", "Terrain"}, {"data", terrain}}, {{"name", "Tree"}, {"data", trees}}}}};
    auto o = report::CountObstacles(doc.dump());
    EXPECT_EQ(o.bricks, 2);
    // Steel, water and trees are counted in cells, not groups: one anchor stands for 2 x 2 = 4.
    EXPECT_EQ(o.steel, 4);
    EXPECT_EQ(o.water, 4);
    EXPECT_EQ(o.trees, 4);
    EXPECT_EQ(report::CountObstacles("not a map").bricks, 0);
}

TEST(DifficultyReport, SumsEachStage) {
    auto runs = Runs(2, 4, [](RunRecord& r) {
        // Wins take 10 and 20 s, median 15; losses take 30 and 40 s, median 35. Lives lost are
        // averaged over all four runs, won ones included: 2 / 4 = 0.5.
        r.outcome = r.seed <= 2 ? "won" : "lost";
        r.cause = r.seed == 3 ? "castle" : r.seed == 4 ? "lives" : "";
        r.time = 10.0 * r.seed;
        r.livesLost = r.seed == 4 ? 2 : 0;
    });
    auto stages = report::Summarise(runs);
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_DOUBLE_EQ(stages[0].winRate, 0.5);
    EXPECT_DOUBLE_EQ(stages[0].medianWinTime, 15);
    EXPECT_DOUBLE_EQ(stages[0].medianLossTime, 35);
    EXPECT_EQ(stages[0].lostToCastle, 1);
    EXPECT_EQ(stages[0].lostToLives, 1);
    EXPECT_DOUBLE_EQ(stages[0].livesLost, 0.5);
}

TEST(DifficultyReport, NamesTheStagesOffTheCurveAndWritesTheFolder) {
    // A gentle slope of win rates, one stage that nobody wins and one that takes four times as long.
    auto runs = Runs(30, 5, [](RunRecord& r) {
        // The division is between integers, so wins fall in steps: 5 of 5 up to stage 9, 4 from
        // stage 10, 3 from stage 20 and 2 at stage 30.
        bool win = r.stage != 12 && r.seed <= 5 - r.stage / 10;
        r.outcome = win ? "won" : "lost";
        r.cause = win ? "" : "castle";
        r.time = r.stage == 25 ? 240 : 60;
    });
    auto stages = report::Summarise(runs);
    // Has to come before FarOffCurve, as the scores are left in the summaries themselves.
    report::ScoreAgainstCurve(stages);
    auto far = report::FarOffCurve(stages, 2);
    ASSERT_EQ(far.size(), 2u);
    // Compared as a set, so the test does not fix which of the two is further off.
    std::set<int> named{far[0].stage, far[1].stage};
    EXPECT_EQ(named, (std::set<int>{12, 25}));
    EXPECT_GT(far[1].offCurve, 2 * report::FarOffCurve(stages, 3)[2].offCurve) << "far ahead of the third";

    // Declared before the stream that reads from it, so the stream is closed before the folder is
    // removed.
    testing_support::ScratchDir dir("difficulty-report");
    ASSERT_TRUE(report::WriteReport(dir.Path(), runs, stages, "ironmoor_report --stages 1-30", 1.5));
    for (const char* file : {"runs.csv", "stages.csv", "chart.png", "summary.md"})
        EXPECT_TRUE(std::filesystem::exists(dir.Path() / file)) << file;
    std::ifstream md(dir.Path() / "summary.md");
    std::string text((std::istreambuf_iterator<char>(md)), {});
    EXPECT_NE(text.find("| 12 | 0 % |"), std::string::npos) << "the odd stage is in the list";
}

}  // namespace
