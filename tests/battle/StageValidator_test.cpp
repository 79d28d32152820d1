// The stage rules shared by the game and the map tools: the validator and the map file reader catch each kind of fault on small hand-made grids.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>

#include "battle/StageDocument.h"
#include "battle/StageValidator.h"

namespace stagerules {
namespace {

// A full row of steel groups across the play field.
void SteelLine(StageMap& map, int row) {
    // A group covers two columns and two rows, hence the step of 2 and a line that fills row and
    // row + 1. The row must be even, or the groups would be reported as BrokenGroup instead of
    // forming a plain barrier.
    for (int col = FieldFirst; col < FieldLast; col += 2) map.SetGroup(StageLayer::Terrain, row, col, kSteelBase);
}

// The baseline of the layout cases: they edit a fresh bare stage, so a fault found there can be
// put down to the edit only while this test passes.
TEST(StageValidator, BareStagePasses) { EXPECT_TRUE(StageValidator::Check(BareStage()).empty()); }

// One edit of a bare stage and the verdict expected for it. When Fault is false the test wants no
// faults at all and does not look at Kind; the value there just tells which rule the edit comes
// close to.
struct LayoutCase {
    const char* Name;
    std::function<void(StageMap&)> Edit;
    bool Fault;  // false: the edit must leave the stage sound
    FaultKind Kind;
};
// googletest finds this overload through the namespace of LayoutCase, so it has to stay beside the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.Name; }

class LayoutFaults : public testing::TestWithParam<LayoutCase> {};

// A faulty case passes when the expected kind is among the faults, so an edit may break further
// rules as well. A sound case is stricter: a fault of any kind fails it.
TEST_P(LayoutFaults, AreFound) {
    StageMap map = BareStage();
    GetParam().Edit(map);
    const StageFaults faults = StageValidator::Check(map);
    std::string found;
    // Collects all the faults as text, so that a failure shows what the validator reported instead
    // of the expected kind.
    for (const StageFault& fault : faults) found += std::string(FaultKindName(fault.Kind)) + ": " + fault.Text + "\n";
    if (!GetParam().Fault) {
        EXPECT_TRUE(faults.empty()) << found;
        return;
    }
    EXPECT_TRUE(HasFault(faults, GetParam().Kind)) << "expected " << FaultKindName(GetParam().Kind) << ", got\n"
                                                   << found;
}

// Most edits go through SetGroup or SetBrick, which keep the cell values consistent, so that the
// position is what breaks the rule. The cases about wrong values and broken groups use Set to
// write a raw value into a single cell.
const LayoutCase LayoutCases[] = {
    {"UnknownTerrainValue", [](StageMap& m) { m.Set(StageLayer::Terrain, 10, 10, 77); }, true, FaultKind::UnknownValue},
    {"BrickValueInTreeLayer", [](StageMap& m) { m.Set(StageLayer::Tree, 10, 10, 9); }, true, FaultKind::UnknownValue},
    {"WaterInRingLayer", [](StageMap& m) { m.SetGroup(StageLayer::RockProtect, 48, 24, kWaterBase); }, true,
     FaultKind::UnknownValue},
    {"SteelOnOddRow", [](StageMap& m) { m.SetGroup(StageLayer::Terrain, 11, 10, kSteelBase); }, true,
     FaultKind::BrokenGroup},
    {"TreeOnOddColumn", [](StageMap& m) { m.SetGroup(StageLayer::Tree, 10, 11, kTreeBase); }, true,
     FaultKind::BrokenGroup},
    {"LoneSteelQuarter", [](StageMap& m) { m.Set(StageLayer::Terrain, 10, 10, kSteelBase); }, true,
     FaultKind::BrokenGroup},
    {"SteelAndWaterMixed",
     [](StageMap& m) {
         // Lays a whole water group at an even position, then overwrites its top left cell: three
         // cells of water and one of steel remain. Alignment is right, so the mixture is the
         // fault.
         m.SetGroup(StageLayer::Terrain, 10, 10, kWaterBase);
         m.Set(StageLayer::Terrain, 10, 10, kSteelBase);
     },
     true, FaultKind::BrokenGroup},
    {"BrickQuarterOnWrongCell", [](StageMap& m) { m.Set(StageLayer::Terrain, 10, 10, 24); }, true,
     FaultKind::BrokenGroup},
    {"BrickOnFrame", [](StageMap& m) { m.SetBrick(0, 20); }, true, FaultKind::FrameNotEmpty},
    {"TreeOnFrame", [](StageMap& m) { m.SetGroup(StageLayer::Tree, 54, 10, kTreeBase); }, true,
     FaultKind::FrameNotEmpty},
    {"BrickInCastle", [](StageMap& m) { m.SetBrick(51, 27); }, true, FaultKind::CastleNotEmpty},
    {"TreeOverCastle", [](StageMap& m) { m.SetGroup(StageLayer::Tree, 50, 26, kTreeBase); }, true,
     FaultKind::CastleNotEmpty},
    {"WallBrickMissing", [](StageMap& m) { m.Set(StageLayer::Terrain, 53, 31, 0); }, true, FaultKind::CastleWall},
    {"WallBrickTurnedToSteel", [](StageMap& m) { m.SetGroup(StageLayer::Terrain, 48, 28, kSteelBase); }, true,
     FaultKind::CastleWall},
    {"TreeOverWall", [](StageMap& m) { m.SetGroup(StageLayer::Tree, 48, 30, kTreeBase); }, true, FaultKind::CastleWall},
    {"RingGroupMissing", [](StageMap& m) { m.ClearGroup(StageLayer::RockProtect, 52, 24); }, true,
     FaultKind::RingMismatch},
    {"RingGroupExtra", [](StageMap& m) { m.SetGroup(StageLayer::RockProtect, 46, 26, kSteelBase); }, true,
     FaultKind::RingMismatch},
    {"BrickBesidePlayer", [](StageMap& m) { m.SetBrick(50, 20); }, true, FaultKind::SpawnBlocked},
    {"TreeOnMiddleSpawn", [](StageMap& m) { m.SetGroup(StageLayer::Tree, 2, 26, kTreeBase); }, true,
     FaultKind::SpawnBlocked},
    {"SteelOnRightSpawnEdge", [](StageMap& m) { m.SetGroup(StageLayer::Terrain, 4, 52, kSteelBase); }, true,
     FaultKind::SpawnBlocked},
    {"LeftSpawnBoxedInBySteel",
     [](StageMap& m) {
         // The bottom groups fill rows 6 and 7 over columns 2 to 7, the side groups columns 6 and
         // 7 over rows 2 to 5. With the frame on the other two sides, the corner of rows 2 to 5
         // and columns 2 to 5 is closed.
         for (int col : {2, 4, 6}) m.SetGroup(StageLayer::Terrain, 6, col, kSteelBase);
         for (int row : {2, 4}) m.SetGroup(StageLayer::Terrain, row, 6, kSteelBase);
     },
     true, FaultKind::NoPath},
    {"WaterAcrossTheField",
     [](StageMap& m) {
         // The same barrier as SteelLine but of water, on rows 20 and 21: a tank cannot drive over
         // it, and unlike brick it does not open.
         for (int col = FieldFirst; col < FieldLast; col += 2) m.SetGroup(StageLayer::Terrain, 20, col, kWaterBase);
     },
     true, FaultKind::NoPath},
    // Bricks can be shot away and trees are driven under: neither cuts a route.
    {"BrickWallAcrossTheFieldIsDrivable",
     [](StageMap& m) {
         // Bricks are set cell by cell, so the loop steps by 1 and includes FieldLast, where the
         // group loops stop before it. Two rows make the wall as thick as a line of groups.
         for (int col = FieldFirst; col <= FieldLast; ++col) {
             m.SetBrick(20, col);
             m.SetBrick(21, col);
         }
     },
     false, FaultKind::NoPath},
    {"TreesAcrossTheFieldAreDrivable",
     [](StageMap& m) {
         for (int col = FieldFirst; col < FieldLast; col += 2) m.SetGroup(StageLayer::Tree, 30, col, kTreeBase);
     },
     false, FaultKind::NoPath},
    // A player-sized gap (two cells) is enough: the rule is about a tank stepping cell by cell.
    {"SteelLineWithTwoCellGapIsDrivable",
     [](StageMap& m) {
         SteelLine(m, 20);
         // Takes out one whole group, columns 40 and 41 on rows 20 and 21. The position must be
         // even like the groups of the line, or parts of two groups would be left behind.
         m.ClearGroup(StageLayer::Terrain, 20, 40);
     },
     false, FaultKind::NoPath},
    {"AlternateWaterValuesAreWater", [](StageMap& m) { m.SetGroup(StageLayer::Terrain, 30, 30, kStillWaterBase); },
     false, FaultKind::UnknownValue},
};

// The case name becomes part of the test name, so the names in the table must be unique and made
// of letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(StageValidator, LayoutFaults, testing::ValuesIn(LayoutCases),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.Name); });

// Five bricks on frame row 1, columns 10 to 14, must be folded into one fault that carries the
// count in its text and the position of the first cell, (1,10), in Row and Col.
TEST(StageValidator, ManyCellsBreakingOneRuleGiveOneLine) {
    StageMap map = BareStage();
    for (int col = 10; col < 15; ++col) map.SetBrick(1, col);
    const StageFaults faults = StageValidator::Check(map);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].Kind, FaultKind::FrameNotEmpty);
    EXPECT_NE(faults[0].Text.find("5 cells, first at (1,10)"), std::string::npos) << faults[0].Text;
    // The editor frames the first cell.
    EXPECT_EQ(faults[0].Row, 1);
    EXPECT_EQ(faults[0].Col, 10);
}

// NoPath is the exception to one line per rule: it is reported once for each tank that is shut in,
// so that the editor can mark them separately.
TEST(StageValidator, EveryShutInSpawnIsNamed) {
    StageMap map = BareStage();
    SteelLine(map, 20);
    const StageFaults faults = StageValidator::Check(map);
    int noPath = 0;
    for (const StageFault& fault : faults) noPath += fault.Kind == FaultKind::NoPath ? 1 : 0;
    // Three enemy spawns cut off from the wall, and the player cut off from all of them; each is
    // marked where its tank stands.
    EXPECT_EQ(noPath, 4);
    for (const StageFault& fault : faults) {
        if (fault.Kind != FaultKind::NoPath) continue;
        const Cell at{fault.Row, fault.Col};
        // Compares row and column together: a mark on the steel line or on the castle would fail
        // here.
        const bool atATank = at == PlayerStart || at == EnemySpawns[0] || at == EnemySpawns[1] || at == EnemySpawns[2];
        EXPECT_TRUE(atATank) << fault.Text << " at " << fault.Row << "," << fault.Col;
    }
}

// A valid map document whose text a case then spoils.
std::string SoundDocument() { return StageDocument::Write(BareStage(), {7, "test"}); }

// Text is a function, so the document is built when the test runs and not while the table is being
// initialised. There is no flag for sound documents: all cases here must be refused.
struct FormatCase {
    const char* Name;
    std::function<std::string()> Text;
    FaultKind Kind;
};
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.Name; }

class FormatFaults : public testing::TestWithParam<FormatCase> {};

// As with the layouts, the expected kind has to be among the faults; what Read leaves in the map
// is not looked at.
TEST_P(FormatFaults, AreFound) {
    StageMap map;
    const StageFaults faults = StageDocument::Read(GetParam().Text(), map);
    std::string found;
    for (const StageFault& fault : faults) found += std::string(FaultKindName(fault.Kind)) + ": " + fault.Text + "\n";
    EXPECT_TRUE(HasFault(faults, GetParam().Kind)) << "expected " << FaultKindName(GetParam().Kind) << ", got\n"
                                                   << found;
}

// Replaces the first occurrence. If the writer's spacing changes and the search text is no longer
// found, the document comes back unspoiled and the case fails for want of a fault, so the mismatch
// does not pass unnoticed.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The document's layers with one of them edited as JSON.
std::string WithLayers(const std::function<void(nlohmann::json&)>& edit) {
    // The edit gets a reference into the parsed document, so its changes are part of the dump. The
    // dump is compact, without the spaces that the search texts of Replaced contain, so the two
    // helpers cannot be chained.
    nlohmann::json doc = nlohmann::json::parse(SoundDocument());
    edit(doc["layers"]);
    return doc.dump();
}

// The edits address layers by the order in which the writer puts them: 0 is the terrain, 1 the
// trees. Erasing one entry of the data leaves 3135 values where a 56 x 56 map needs 3136.
const FormatCase FormatCases[] = {
    {"NotJson", [] { return std::string("{\"width\": 56,"); }, FaultKind::Unreadable},
    {"NotAnObject", [] { return std::string("[1, 2, 3]"); }, FaultKind::Unreadable},
    {"WrongWidth", [] { return Replaced(SoundDocument(), "\"width\": 56, \"height\"", "\"width\": 52, \"height\""); },
     FaultKind::BadHeader},
    {"InfiniteMap", [] { return Replaced(SoundDocument(), "\"infinite\": false", "\"infinite\": true"); },
     FaultKind::BadHeader},
    {"WrongTileSize", [] { return Replaced(SoundDocument(), "\"tilewidth\": 4", "\"tilewidth\": 16"); },
     FaultKind::BadHeader},
    {"OtherTileset", [] { return Replaced(SoundDocument(), "ironmoor-tiles.tsx", "tiles.tsx"); }, FaultKind::BadHeader},
    {"TreeLayerMissing", [] { return WithLayers([](nlohmann::json& layers) { layers.erase(1); }); },
     FaultKind::MissingLayer},
    {"TerrainTwice", [] { return WithLayers([](nlohmann::json& layers) { layers.push_back(layers[0]); }); },
     FaultKind::BadLayer},
    {"ShortData", [] { return WithLayers([](nlohmann::json& layers) { layers[0]["data"].erase(0); }); },
     FaultKind::BadLayer},
    {"TextInData", [] { return WithLayers([](nlohmann::json& layers) { layers[2]["data"][100] = "9"; }); },
     FaultKind::BadLayer},
    {"NegativeValue", [] { return WithLayers([](nlohmann::json& layers) { layers[1]["data"][5] = -1; }); },
     FaultKind::BadLayer},
    {"ObjectLayerNamedTerrain",
     [] { return WithLayers([](nlohmann::json& layers) { layers[0]["type"] = "objectgroup"; }); }, FaultKind::BadLayer},
    {"HiddenLayer", [] { return WithLayers([](nlohmann::json& layers) { layers[0]["visible"] = false; }); },
     FaultKind::BadLayer},
};

INSTANTIATE_TEST_SUITE_P(StageDocument, FormatFaults, testing::ValuesIn(FormatCases),
                         [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.Name); });

// Still water is used because it is the alternate value: reading it back as ordinary water would
// make the maps unequal. The brick stands on odd cells, (17,33), where a group could not start.
TEST(StageDocument, WrittenStageReadsBackUnchanged) {
    StageMap original = BareStage();
    original.SetGroup(StageLayer::Terrain, 10, 12, kStillWaterBase);
    original.SetGroup(StageLayer::Tree, 30, 40, kTreeBase);
    original.SetBrick(17, 33);
    StageMap read;
    EXPECT_TRUE(StageDocument::Read(StageDocument::Write(original, {3, "bases river"}), read).empty());
    EXPECT_EQ(read, original);
}

// The name decides: an object layer called Notes is passed over, while the same type under the
// name of the terrain layer is a BadLayer in the table above.
TEST(StageDocument, UnknownLayersAreIgnored) {
    const std::string text = WithLayers([](nlohmann::json& layers) {
        layers.push_back({{"name", "Notes"}, {"type", "objectgroup"}});
    });
    StageMap map;
    EXPECT_TRUE(StageDocument::Read(text, map).empty());
}

}  // namespace
}  // namespace stagerules
