// The map reader and the tile grid, through the real battle scene: which tile values build
// which blocks where, the castle ring, the start and gift points, recycling through the pool,
// and maps that cannot be used.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/Block.h"
#include "battle/ManagerController.h"
#include "combat/Player.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "platform/Resources.h"
#include "platform/World.h"
#include "platform/render/SpriteRenderer.h"
#include "support/GameFixture.h"

namespace {

using testing_support::FixtureMap;

// Writes small maps as JSON, loads them through the battle scene and inspects the blocks that come
// out. Two views are compared: BlockAt gives the block a grid cell currently points to, while
// world.Find gives any block by its name, including one whose cell was taken over by a later
// layer. Castle ring blocks are reached through RocksProtect, as they stay out of the grid. Later
// tests follow blocks back into the pool and on into the next scene, and feed in maps that must be
// refused.
class MapTest : public testing_support::GameFixture {
protected:
    // Loads stage 1 with this map and runs the level start.
    void Build(const FixtureMap& map) {
        SetMap(1, map.Json());
        LoadStage(1);
        // The map is read during the level start, which runs in this frame.
        Frames(1);
        ASSERT_NE(Battle(), nullptr);
    }
    // Null where the cell holds no block, which includes the other three cells under a large one.
    Block* At(int r, int c) { return Battle()->BlockAt(r, c); }
};

struct KindCase {
    int value, row, col;
    const char* kind;  // nullptr: nothing is built
    // A large block covers two by two cells and is entered only at its top-left one, where row and
    // column are both even.
    bool large;
};
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << "value " << c.value << " at (" << c.row << ", " << c.col << ") -> " << (c.kind ? c.kind : "nothing")
        << (c.large ? ", large" : "");
}

class MapKindTest : public MapTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(MapKindTest, TerrainValueBuildsItsKindOnTheRightCells) {
    const auto& k = GetParam();
    Build(FixtureMap().Set("Terrain", k.row, k.col, k.value));
    Block* block = At(k.row, k.col);
    // Covers values that build nothing on Terrain, such as 1 and 15, and steel or water values on
    // an odd row or column. The test stops here, as there is no block to look into.
    if (!k.kind) {
        EXPECT_EQ(block, nullptr);
        return;
    }
    ASSERT_NE(block, nullptr);
    auto& o = block->gameObject();
    EXPECT_EQ(o.tag, k.kind);
    EXPECT_EQ(o.name, std::string(k.kind) + "[" + std::to_string(k.row) + "," + std::to_string(k.col) + "]");
    EXPECT_EQ(block->Id, k.value);
    EXPECT_EQ(o.GetComponent<platform::SpriteRenderer>()->sprite, "tile_" + std::to_string(k.value));
    EXPECT_EQ(o.GetComponent<platform::SpriteRenderer>()->sortingOrder, 0);
    auto* box = o.GetComponent<platform::BoxCollider2D>();
    EXPECT_TRUE(box->enabled());
    EXPECT_FLOAT_EQ(box->size.x, k.large ? 0.24f : 0.12f);
    // Half a cell: it moves the box from the centre of the top-left cell to the middle of the two
    // by two area.
    EXPECT_FLOAT_EQ(box->offset.x, k.large ? 0.05999999f : 0.0f);
    auto p = o.transform().Position();
    // Cells are 0.12 apart with (0, 0) centred at (-3.30, 3.30), and y falls as the row grows.
    // Cell (10, 10) therefore lies at (-2.10, 2.10).
    EXPECT_NEAR(p.x, 0.12f * k.col - 3.30f, 1e-5);
    EXPECT_NEAR(p.y, 3.30f - 0.12f * k.row, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MapKindTest,
                         ::testing::Values(KindCase{9, 10, 10, "Brick", false}, KindCase{24, 11, 13, "Brick", false},
                                           KindCase{11, 10, 10, "Stone", true}, KindCase{26, 10, 12, "Stone", true},
                                           KindCase{11, 11, 10, nullptr, false}, KindCase{12, 10, 11, nullptr, false},
                                           KindCase{13, 20, 20, "Water", true}, KindCase{56, 20, 22, "Water", true},
                                           KindCase{41, 21, 21, nullptr, false}, KindCase{15, 10, 10, nullptr, false},
                                           KindCase{1, 10, 10, nullptr, false}),
                         [](const auto& info) {
                             // Value 11 is used at two positions, so the name needs the cell as
                             // well to stay unique.
                             const auto& k = info.param;
                             return "Value" + std::to_string(k.value) + "At" + std::to_string(k.row) + "_" +
                                    std::to_string(k.col);
                         });

TEST_F(MapTest, SteelGroupOnAnOddRowYieldsOnlyTheEvenEvenCellsBlock) {
    // The group's top-left cell is (11, 10): only (12, 10), holding value 25, is even-even.
    Build(FixtureMap().Group("Terrain", 11, 10, 11));
    EXPECT_EQ(At(11, 10), nullptr);
    EXPECT_EQ(At(11, 11), nullptr);
    EXPECT_EQ(At(12, 11), nullptr);
    ASSERT_NE(At(12, 10), nullptr);
    EXPECT_EQ(At(12, 10)->gameObject().tag, "Stone");
    EXPECT_EQ(At(12, 10)->gameObject().GetComponent<platform::SpriteRenderer>()->sprite, "tile_25");
}

TEST_F(MapTest, TreeTakesOverTheCellButTheEarlierBlockStays) {
    Build(FixtureMap().Group("Terrain", 10, 10, 11).Group("Tree", 10, 10, 15));
    Block* tree = At(10, 10);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->gameObject().tag, "Tree");
    // Trees do not collide, and their order of 2 draws them over the terrain's 0.
    EXPECT_FALSE(tree->gameObject().GetComponent<platform::BoxCollider2D>()->enabled());
    EXPECT_EQ(tree->gameObject().GetComponent<platform::SpriteRenderer>()->sortingOrder, 2);
    // The steel block is still in the scene although the grid no longer points to it.
    EXPECT_NE(world.Find("Stone[10,10]"), nullptr);
}

TEST_F(MapTest, TreeLayerBeforeTerrainLeavesTheEntryToTheTerrainBlock) {
    Build(FixtureMap().Group("Tree", 10, 10, 15).Group("Terrain", 10, 10, 11));
    ASSERT_NE(At(10, 10), nullptr);
    // Layers are built in the order the map lists them and the last one to write a cell keeps it.
    EXPECT_EQ(At(10, 10)->gameObject().tag, "Stone");
    EXPECT_NE(world.Find("Tree[10,10]"), nullptr);
}

TEST_F(MapTest, RingIsBuiltHiddenOutsideTheGridAndResetRestoresTheBricksUnderIt) {
    FixtureMap map;
    map.Group("Terrain", 48, 24, 9).Set("RockProtect", 48, 24, 11).Set("RockProtect", 49, 25, 26).Layer("Other");
    Build(map);
    auto& ring = Battle()->RocksProtect;
    // Two ring values went in, but 26 sits on the odd cell (49, 25), so only the one at (48, 24)
    // becomes a block.
    ASSERT_EQ(ring.size(), 1u);
    auto& stone = ring[0]->gameObject();
    EXPECT_FALSE(stone.activeSelf());
    EXPECT_EQ(stone.tag, "Stone");
    EXPECT_EQ(stone.GetComponent<platform::SpriteRenderer>()->sortingOrder, 2);
    // The ring does not take over the cell, so the grid still leads to the brick beneath it.
    EXPECT_EQ(At(48, 24)->gameObject().tag, "Brick");

    At(48, 24)->gameObject().SetActive(false);
    At(49, 25)->gameObject().SetActive(false);
    // Shows all four bricks of the ring block's area again, rows 48 to 49 and columns 24 to 25,
    // not just the one at its own cell.
    ring[0]->Reset();
    for (int r = 48; r <= 49; ++r)
        for (int c = 24; c <= 25; ++c) EXPECT_TRUE(At(r, c)->gameObject().activeSelf()) << r << "," << c;
}

TEST_F(MapTest, ResetSkipsTheCellsOfItsAreaThatHoldNoBlock) {
    // Only two of the four cells under the ring hold a brick; Reset has to pass over the null
    // entries of the others.
    Build(FixtureMap().Set("Terrain", 48, 25, 10).Set("Terrain", 49, 24, 23).Set("RockProtect", 48, 24, 11));
    At(48, 25)->gameObject().SetActive(false);
    At(49, 24)->gameObject().SetActive(false);
    Battle()->RocksProtect.at(0)->Reset();
    EXPECT_TRUE(At(48, 25)->gameObject().activeSelf());
    EXPECT_TRUE(At(49, 24)->gameObject().activeSelf());
    EXPECT_EQ(At(48, 24), nullptr);
    EXPECT_EQ(At(49, 25), nullptr);
}

TEST_F(MapTest, ALayerNamedTwiceIsBuiltTwice) {
    std::vector<int> bricks(56 * 56, 0), steel(56 * 56, 0);
    // Tile data is stored row by row, so the index is column + row * 56, here 570.
    bricks[10 + 10 * 56] = 9;
    steel[10 + 10 * 56] = 11;
    nlohmann::json doc = {
        {"width", 56},
        {"height", 56},
        {"layers", {{{"name", "Terrain"}, {"data", bricks}}, {{"name", "Terrain"}, {"data", steel}}}}};
    SetMap(1, doc.dump());
    LoadStage(1);
    Frames(1);
    ASSERT_NE(At(10, 10), nullptr);
    EXPECT_EQ(At(10, 10)->gameObject().tag, "Stone");
    // Both blocks exist; the second layer's steel has only taken over the grid entry.
    auto* brick = world.Find("Brick[10,10]");
    ASSERT_NE(brick, nullptr);
    EXPECT_TRUE(brick->activeSelf());
}

TEST_F(MapTest, MapWithoutRingHasNone) {
    Build(FixtureMap().Set("Terrain", 10, 10, 9));
    EXPECT_TRUE(Battle()->RocksProtect.empty());
}

TEST_F(MapTest, PlayerStandsOnTheCornerOfCell51_21) {
    Build(FixtureMap());
    auto p = Battle()->PlayerPos;
    // Cell (51, 21) is centred at (-0.78, -2.82). Its lower right corner is half a cell, 0.06,
    // further right and down, which gives (-0.72, -2.88).
    EXPECT_NEAR(p.x, -0.72f, 1e-5);
    EXPECT_NEAR(p.y, -2.88f, 1e-5);
    EXPECT_NEAR(Tank()->transform().Position().x, -0.72f, 1e-5);
    // The centre of the last cell, (55, 55): 0.12 * 55 - 3.30 = 3.30, and the same downwards.
    EXPECT_NEAR(Battle()->Margin.x, 3.30f, 1e-5);
    EXPECT_NEAR(Battle()->Margin.y, -3.30f, 1e-5);
}

TEST_F(MapTest, GiftPointsAreCornersWithinRowsAndColumns4To50) {
    Build(FixtureMap());
    std::set<int> columns;
    // The points are random; 2000 draws over 46 columns make it practically certain that each
    // column turns up if they are drawn evenly.
    for (int i = 0; i < 2000; ++i) {
        auto p = Battle()->GetGiftPos();
        // Turns the position back into a cell, taking off the half cell to the corner first. For
        // example x = -2.76 gives (-2.76 + 3.30 - 0.06) / 0.12 = 4.
        float c = (p.x + 3.30f - 0.06f) / 0.12f, r = (3.30f - p.y - 0.06f) / 0.12f;
        ASSERT_NEAR(c, std::round(c), 1e-3);
        ASSERT_NEAR(r, std::round(r), 1e-3);
        ASSERT_GE(std::lround(c), 4);
        ASSERT_LE(std::lround(c), 49);
        ASSERT_GE(std::lround(r), 4);
        ASSERT_LE(std::lround(r), 49);
        columns.insert(std::lround(c));
    }
    // Columns 4 to 49 make 46, so the upper limit of 50 is itself excluded.
    EXPECT_EQ(columns.size(), 46u);
}

TEST_F(MapTest, RecycledBlocksServeTheNextStageWithoutNewObjects) {
    FixtureMap first;
    for (int c = 10; c < 30; ++c) first.Set("Terrain", 20, c, 9);
    first.Group("Terrain", 30, 30, 13).Group("Tree", 40, 40, 15);
    Build(first);
    auto& pool = world.ObjectPool();
    size_t made = pool.CreatedCount("Block");
    // Twenty bricks, one water block for its whole group and one tree for its group.
    EXPECT_EQ(made, 22u);
    // Has to happen before the scene changes, while the blocks are still there to be handed back.
    Battle()->RecyleAll();
    EXPECT_EQ(pool.FreeCount("Block"), 22u);

    FixtureMap second;
    second.Group("Terrain", 10, 10, 11).Set("Terrain", 5, 5, 10).Group("Tree", 12, 12, 15);
    SetMap(1, second.Json());
    world.LoadScene("GameScene");
    Frames(2);
    // The second map needs only three blocks, which the 22 free ones cover.
    EXPECT_EQ(pool.CreatedCount("Block"), made);
    // Every property a kind decides is set again on a reused object.
    auto* tree = At(12, 12);
    ASSERT_NE(tree, nullptr);
    EXPECT_FALSE(tree->gameObject().GetComponent<platform::BoxCollider2D>()->enabled());
    auto* brick = At(5, 5);
    ASSERT_NE(brick, nullptr);
    EXPECT_TRUE(brick->gameObject().GetComponent<platform::BoxCollider2D>()->enabled());
    EXPECT_FLOAT_EQ(brick->gameObject().GetComponent<platform::BoxCollider2D>()->size.x, 0.12f);
    EXPECT_EQ(brick->gameObject().GetComponent<platform::SpriteRenderer>()->sortingOrder, 0);
    // A reused block must hang under the new scene's map, not the one it was first built for.
    EXPECT_EQ(brick->gameObject().transform().Parent(), &Battle()->GameMap->transform());
}

TEST_F(MapTest, ARingBlinkDueWhenTheStageIsLeftShowsNothingInTheNextScene) {
    // Bricks under a ring, and the fortify gift taken just before the win: its ring starts to
    // blink 15 s later, while the win popup is up.
    FixtureMap first;
    first.Group("Terrain", 48, 24, 9).Group("RockProtect", 48, 24, 11);
    SetMap(1, first.Json());
    // Stage 2 has no tiles, so a block found there can only be a leftover from stage 1.
    SetMap(2, FixtureMap().Json());
    LoadStage(1);
    StartPlay();
    // The first showing comes half a second after the blink begins, 15.5 s after the gift is
    // taken.
    const double firstShow = world.time().time + 15.5;
    Tank()->ActiveGift(2);
    Battle()->LevelComplete();
    while (world.time().time + 0.05 < firstShow) Frames(1);
    ASSERT_TRUE(Tap("ButtonNext"));
    // The leaving frame reaches the blink's first show before the scene changes.
    Frames(1, 0.1);
    Frames(1);
    ASSERT_EQ(world.ActiveScene(), "GameScene");
    EXPECT_TRUE(world.FindObjectsOfType<Block>().empty()) << "a returned block stands in the next scene";
    // Four bricks and the one ring block.
    EXPECT_EQ(world.ObjectPool().FreeCount("Block"), 5u);
}

struct BadMap {
    const char* label;
    std::string text;  // empty: no resource at all
};
void PrintTo(const BadMap& c, std::ostream* os) { *os << c.label; }

std::string Copies(const char* name, int copies) {
    nlohmann::json layers = nlohmann::json::array();
    // Each layer has complete, empty data, so the number of layers is the only thing wrong with
    // the map.
    for (int i = 0; i < copies; ++i) layers.push_back({{"name", name}, {"data", std::vector<int>(56 * 56, 0)}});
    return nlohmann::json{{"width", 56}, {"height", 56}, {"layers", layers}}.dump();
}
// One more than the two layers of the same name that still build.
std::string ThriceTerrain() { return Copies("Terrain", 3); }
// More tiles than the largest map has, with the size given after the layers as Tiled writes it.
std::string EndlessData() {
    std::string text = R"({"layers":[{"name":"Terrain","data":[)";
    // Gives 1,048,577 entries, one more than 1024 * 1024. With the size coming last, a reader
    // cannot yet compare the data with width and height while it is taking it in.
    for (int i = 0; i < 1024 * 1024 + 1; ++i) text += "0,";
    // Replaces the last comma with the bracket that closes the array, so the text stays valid
    // JSON.
    text.back() = ']';
    return text + R"(}],"width":56,"height":56})";
}

class BadMapTest : public MapTest, public ::testing::WithParamInterface<BadMap> {};

TEST_P(BadMapTest, LogsOneErrorAndReturnsToTheStagePicker) {
    const auto& bad = GetParam();
    // Stage 999 is never given a map and serves the missing case; the others overwrite stage 7.
    const int stage = bad.text.empty() ? 999 : 7;
    if (!bad.text.empty()) SetMap(stage, bad.text);
    platform::LogCapture log;
    LoadStage(stage);
    Frames(2);
    int errors = 0;
    // Adds 1 for each error line. The total must be exactly 1, so a map that is wrong in many
    // places must not log an error for each.
    for (auto& line : log.Lines()) errors += line.level == platform::LogLevel::Error;
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(world.ActiveScene(), "State");
}

INSTANTIATE_TEST_SUITE_P(
    Maps, BadMapTest,
    ::testing::Values(BadMap{"missing", ""}, BadMap{"notJson", "{\"width\": 56,"}, BadMap{"array", "[1,2]"},
                      BadMap{"small", R"({"width":20,"height":20,"layers":[]})"},
                      BadMap{"shortData", R"({"width":56,"height":56,"layers":[{"name":"Terrain","data":[9,9]}]})"},
                      BadMap{"textTile", R"({"width":56,"height":56,"layers":[{"name":"Tree","data":"x"}]})"},
                      BadMap{"layerThrice", ThriceTerrain()}, BadMap{"fiftyLayers", Copies("Tree", 50)},
                      BadMap{"endlessData", EndlessData()}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MapTest, ShippedStagesBuild) {
    for (int stage : {1, 10}) {
        // Leaves the whole test, not just this round, so a missing first map also skips stage 10.
        if (!world.Assets().Resolve("Maps/Map" + std::to_string(stage))) GTEST_SKIP() << "stage maps not generated yet";
        platform::LogCapture log;
        LoadStage(stage);
        Frames(1);
        for (auto& line : log.Lines()) EXPECT_NE(line.level, platform::LogLevel::Error) << line.text;
        EXPECT_EQ(world.ActiveScene(), "GameScene");
        EXPECT_GT(world.ObjectPool().CreatedCount("Block"), 100u);
        // Hands the blocks back so that the next stage in the loop can reuse them.
        Battle()->RecyleAll();
    }
}

}  // namespace
