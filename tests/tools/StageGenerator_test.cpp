// The generator makes the same 100 sound, different, symmetric stages every time, denser as they
// go (how hard a stage is comes from the shelter its wave row gets: StageShelter_test.cpp); the
// shipped map files are exactly those stages.
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mapgen/StageCanvas.h"
#include "mapgen/StageDocument.h"
#include "mapgen/StageFolderCheck.h"
#include "mapgen/StageGenerator.h"
#include "mapgen/StageMetrics.h"
#include "mapgen/StagePreview.h"
#include "mapgen/StageRepair.h"
#include "mapgen/StageValidator.h"

namespace mapgen {
namespace {

const std::filesystem::path ShippedMaps = std::filesystem::path(IRONMOOR_SOURCE_DIR) / "assets" / "Maps";

// Generating is the slow part of these tests, so the default set is made once.
const std::vector<GeneratedStage>& DefaultStages() {
    // Built on the first call, by whichever test gets there first, then shared by reference. It is
    // const, so no test can change what a later one compares against.
    static const std::vector<GeneratedStage> stages = StageGenerator().GenerateAll();
    return stages;
}

// The map of stage n lands at index n - 1. A file that fails to read is reported but still pushed,
// so it doesn't shift the stages after it. The check is EXPECT because the ASSERT macros can't be
// used in a function that returns a value.
std::vector<StageMap> ReadShipped() {
    std::vector<StageMap> maps;
    for (int stage = 1; stage <= StageGenerator::StageCount; ++stage) {
        std::ifstream in(ShippedMaps / ("Map" + std::to_string(stage) + ".json"), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        StageMap map;
        EXPECT_TRUE(StageDocument::Read(text.str(), map).empty()) << "Map" << stage << ".json";
        maps.push_back(map);
    }
    return maps;
}

// Both ends are stage numbers from 1 and both count: 81 to 100 reads maps[80] to maps[99] and
// divides by 20. The range must hold at least one stage, or the division is by zero.
double MeanDifficulty(const std::vector<StageMap>& maps, int first, int last) {
    double sum = 0;
    for (int stage = first; stage <= last; ++stage) sum += StageMetrics::Measure(maps[stage - 1]).Difficulty();
    return sum / (last - first + 1);
}

// One set comes from the default constructor and the other from DefaultSeed named outright, so
// this also holds the two to the same seed. The sizes are asserted first because the loop uses one
// index for both sets.
TEST(StageGenerator, SameSeedGivesByteIdenticalFiles) {
    const std::vector<GeneratedStage> again = StageGenerator(StageGenerator::DefaultSeed).GenerateAll();
    ASSERT_EQ(again.size(), DefaultStages().size());
    for (std::size_t i = 0; i < again.size(); ++i)
        EXPECT_EQ(StageGenerator::Document(again[i]), StageGenerator::Document(DefaultStages()[i]))
            << "stage " << i + 1;
}

TEST(StageGenerator, AnotherSeedGivesOtherStagesButTheSameFirst) {
    const std::vector<GeneratedStage> other = StageGenerator(2024).GenerateAll();
    int same = 0;
    // Each stage is compared only with the stage of the same number. The loop starts at index 1
    // because stage 1 is equal under both seeds and would count as a match.
    for (std::size_t i = 1; i < other.size(); ++i) same += other[i].Map == DefaultStages()[i].Map ? 1 : 0;
    EXPECT_EQ(same, 0);
    EXPECT_EQ(other[0].Map, DefaultStages()[0].Map) << "stage 1 is drawn by hand";
}

TEST(StageGenerator, EveryStageIsSoundAndDrivableForEnemies) {
    for (const GeneratedStage& stage : DefaultStages()) {
        const StageFaults faults = StageValidator::Check(stage.Map);
        // The message is only built when the check fails, so front() is never called on an empty
        // list.
        EXPECT_TRUE(faults.empty()) << "stage " << stage.Number << ": " << faults.front().Text;
        // Enemy tanks keep to odd cells and step two at a time: a stricter test than the player's.
        EXPECT_TRUE(StageRepair::EnemiesReachWall(stage.Map)) << "stage " << stage.Number;
    }
}

TEST(StageGenerator, EveryStageIsMirrorSymmetric) {
    for (const GeneratedStage& stage : DefaultStages()) {
        for (int row = 0; row < MapSize; ++row) {
            // The left half is enough, since each pair is compared from its left cell. ASSERT ends
            // the test at the first pair that differs, where a lopsided generator could otherwise
            // print thousands of lines.
            for (int col = 0; col < MapSize / 2; ++col) {
                ASSERT_EQ(stage.Map.Terrain(row, col), stage.Map.Terrain(row, MirrorCol(col)))
                    << "stage " << stage.Number << " at (" << row << "," << col << ")";
                ASSERT_EQ(stage.Map.HasTree(row, col), stage.Map.HasTree(row, MirrorCol(col)))
                    << "stage " << stage.Number << " at (" << row << "," << col << ")";
            }
        }
    }
}

TEST(StageGenerator, RepairCarvesThroughASteelWall) {
    StageCanvas canvas;
    // Only the left half is painted, up to MidTile. The canvas mirrors it, which is why the steel
    // count further down starts from 2 * MidTile.
    for (int col = StageCanvas::FirstTile; col <= StageCanvas::MidTile; ++col) canvas.PaintTile(10, col, Ground::Steel);
    ASSERT_FALSE(StageValidator::Passes(canvas.Build()));

    const int changed = StageRepair::Repair(canvas);
    const StageMap map = canvas.Build();
    EXPECT_GT(changed, 0);
    EXPECT_TRUE(StageValidator::Passes(map));
    EXPECT_TRUE(StageRepair::EnemiesReachWall(map));
    // Only what the routes need is softened, into bricks: the rest of the wall still stands.
    EXPECT_LE(changed, 8);
    // Each changed tile takes exactly one group out of the wall, on either side of the mirror:
    // after 4 changes, 2 * MidTile - 4 groups must be left.
    EXPECT_EQ(StageMetrics::Measure(map).SteelGroups, 2 * StageCanvas::MidTile - changed);
    for (int col = 0; col < MapSize; ++col)
        EXPECT_EQ(map.Terrain(20, col), map.Terrain(20, MirrorCol(col))) << "column " << col;
}

TEST(StageCanvas, FixedPlacesCannotBePaintedOver) {
    StageCanvas canvas;
    canvas.PaintTile(1, 1, Ground::Steel);    // left enemy spawn
    canvas.PaintTile(25, 13, Ground::Water);  // castle
    canvas.PaintTree(25, 10);                 // player start
    canvas.PaintBrickCell(0, 10);             // frame
    const StageMap map = canvas.Build();
    // The counts below cover steel, water and trees but not bricks, so the brick aimed at the
    // frame would show only here, as a frame that isn't empty.
    EXPECT_TRUE(StageValidator::Passes(map));
    EXPECT_EQ(StageMetrics::Measure(map).SteelGroups, 0);
    EXPECT_EQ(StageMetrics::Measure(map).WaterGroups, 0);
    EXPECT_EQ(StageMetrics::Measure(map).TreeGroups, 0);
}

TEST(StagePreview, DrawsOneSquareTextLinePerRow) {
    const std::string text = StagePreview::Render(DefaultStages()[0].Map);
    std::istringstream lines(text);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        EXPECT_EQ(line.size(), static_cast<std::size_t>(2 * MapSize));
        ++count;
    }
    EXPECT_EQ(count, MapSize);
    // A cell is two characters wide, so this looks for four cells of C side by side, and the next
    // check for two of P.
    EXPECT_NE(text.find("CCCCCCCC"), std::string::npos);
    EXPECT_NE(text.find("PPPP"), std::string::npos);
}

TEST(ShippedMaps, AllHundredPassTheChecker) {
    const FolderCheckResult result = StageFolderCheck::Run(ShippedMaps, StageGenerator::StageCount);
    EXPECT_EQ(result.StagesChecked, StageGenerator::StageCount);
    for (const std::string& line : result.Faults) ADD_FAILURE() << line;
}

TEST(ShippedMaps, NoTwoStagesAlike) {
    const std::vector<StageMap> maps = ReadShipped();
    std::set<std::uint64_t> digests;
    for (const StageMap& map : maps) digests.insert(map.Digest());
    EXPECT_EQ(digests.size(), maps.size());
}

TEST(ShippedMaps, GetDenserTowardsTheEnd) {
    const std::vector<StageMap> maps = ReadShipped();
    const double early = MeanDifficulty(maps, 1, 20);
    const double late = MeanDifficulty(maps, 81, 100);
    EXPECT_GT(late, early * 1.5) << "steel + water + trees: stages 1-20 " << early << ", 81-100 " << late;
    EXPECT_LT(MeanDifficulty(maps, 1, 50), MeanDifficulty(maps, 51, 100));
    double earlyLanes = 0;
    double lateLanes = 0;
    for (int stage = 1; stage <= 20; ++stage) earlyLanes += StageMetrics::Measure(maps[stage - 1]).OpenLanes;
    for (int stage = 81; stage <= 100; ++stage) lateLanes += StageMetrics::Measure(maps[stage - 1]).OpenLanes;
    EXPECT_GT(earlyLanes, lateLanes);
}

TEST(ShippedMaps, AreWhatTheGeneratorWrites) {
    // Regenerate with: ironmoor_mapgen assets/Maps (or the ironmoor_maps build target).
    for (const GeneratedStage& stage : DefaultStages()) {
        // Binary mode keeps the line endings as they are in the file, since the comparison is byte
        // for byte: a change in layout alone makes a file stale, even when its map reads the same.
        std::ifstream in(ShippedMaps / ("Map" + std::to_string(stage.Number) + ".json"), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), StageGenerator::Document(stage)) << "Map" << stage.Number << ".json is stale";
    }
}

}  // namespace
}  // namespace mapgen
