// Vocabulary: the words the battlefield is built from — the tile values of the stage maps and
// what they mean, the maps' layer names, and the tags of the colliders that the bullet and
// movement rules branch on. The game, the bot and the map tools all name them from here, so a map
// the tools write is the map the game reads.
//
// Guarantees: a material's four values form the 2 x 2 group v, v + 1, v + 14, v + 15 of a tile
// sheet 14 tiles wide; bricks are placed cell by cell and take the quarter that matches the
// cell's row and column parity, so a 2 x 2 run of bricks always reads 9 10 / 23 24. The numbers
// and the tags' texts are the stored ones (maps, traces, the tileset the art tools write); they
// never change. Header only and free of the engine, so the tools use it without linking the game.
// Assumes: 0 is an empty cell; the sheet numbering counts from 1.
#pragma once

#include <string_view>

namespace battlefield {

// ---- Tiles ----

enum class TileKind { Empty, Brick, Steel, Water, Tree, Unknown };

inline constexpr int kEmptyTile = 0;
inline constexpr int kBrickBase = 9;
inline constexpr int kSteelBase = 11;
inline constexpr int kWaterBase = 13;
inline constexpr int kStillWaterBase = 41;
inline constexpr int kTreeBase = 15;
inline constexpr int kSheetWidth = 14;

// The value of the quarter (rowInGroup, colInGroup) of the group starting at `base`.
constexpr int GroupValue(int base, int rowInGroup, int colInGroup) {
    return base + colInGroup + kSheetWidth * rowInGroup;
}
// The brick quarter that belongs on cell (row, col).
constexpr int BrickValueAt(int row, int col) { return GroupValue(kBrickBase, row & 1, col & 1); }

// True when `value` is one of the four values of the group starting at `base`.
constexpr bool InGroup(int value, int base) {
    return value == base || value == base + 1 || value == base + kSheetWidth || value == base + kSheetWidth + 1;
}

// The map's three layers, by the names the documents give them.
inline constexpr std::string_view kTerrainLayer = "Terrain";
inline constexpr std::string_view kTreeLayer = "Tree";
inline constexpr std::string_view kRingLayer = "RockProtect";

// What a value means in the "Terrain" layer.
constexpr TileKind TerrainKind(int value) {
    if (value == kEmptyTile) return TileKind::Empty;
    if (InGroup(value, kBrickBase)) return TileKind::Brick;
    if (InGroup(value, kSteelBase)) return TileKind::Steel;
    if (InGroup(value, kWaterBase) || InGroup(value, kStillWaterBase)) return TileKind::Water;
    return TileKind::Unknown;
}
// What a value means in the "Tree" layer.
constexpr TileKind TreeKind(int value) {
    if (value == kEmptyTile) return TileKind::Empty;
    return InGroup(value, kTreeBase) ? TileKind::Tree : TileKind::Unknown;
}
// What a value means in the "RockProtect" layer (ring blocks are steel).
constexpr TileKind RingKind(int value) {
    if (value == kEmptyTile) return TileKind::Empty;
    return InGroup(value, kSteelBase) ? TileKind::Steel : TileKind::Unknown;
}
// What a value of the tile sheet draws, whichever layer holds it.
constexpr TileKind SheetKind(int value) {
    TileKind terrain = TerrainKind(value);
    return terrain == TileKind::Unknown ? TreeKind(value) : terrain;
}
// The game builds a block wherever the tree and ring layers hold any value above empty (the map
// reader does not check their groups; the stage validator does).
constexpr bool Placed(int value) { return value > kEmptyTile; }
// Steel and water are 2 x 2 blocks anchored on a cell of even row and column; bricks are one cell.
constexpr bool IsLarge(TileKind kind) { return kind != TileKind::Brick; }
constexpr bool IsAnchor(int row, int col) { return row % 2 == 0 && col % 2 == 0; }
// Bricks, steel and water stand in a tank's way; trees are driven under.
constexpr bool IsBlocking(TileKind kind) {
    return kind == TileKind::Brick || kind == TileKind::Steel || kind == TileKind::Water;
}
// Steel and water stop tanks for good; bricks only until they are shot away.
constexpr bool IsImpassable(TileKind kind) {
    return kind == TileKind::Steel || kind == TileKind::Water || kind == TileKind::Unknown;
}

// ---- Collision tags ----

// The tag of a collider, as the game names it. GameObjects keep their tag as text (the engine
// knows nothing of the game's words); a Tag converts to that text and compares with it, so code
// writes `object.CompareTag(tag::Brick)` and `object.tag = tag::Enemy`.
class Tag {
public:
    explicit constexpr Tag(std::string_view text) : _text(text) {}
    constexpr std::string_view Text() const { return _text; }
    constexpr operator std::string_view() const { return _text; }
    friend constexpr bool operator==(Tag a, Tag b) { return a._text == b._text; }
    friend constexpr bool operator==(Tag a, std::string_view text) { return a._text == text; }

private:
    std::string_view _text;
};

namespace tag {
// Map blocks (a steel block, map or castle ring, is "Stone").
inline constexpr Tag Brick{"Brick"};
inline constexpr Tag Stone{"Stone"};
inline constexpr Tag Water{"Water"};
inline constexpr Tag Tree{"Tree"};
// The map's frame and the castle.
inline constexpr Tag Border{"Border"};
inline constexpr Tag Castle{"Castle"};
// The tanks, their bullets (and blast areas), and the gift.
inline constexpr Tag Player{"Player"};
inline constexpr Tag Enemy{"Enemy"};
inline constexpr Tag PlayerBullet{"PlayerBullet"};
inline constexpr Tag EnemyBullet{"EnemyBullet"};
inline constexpr Tag Gift{"Gift"};
// The engine's tag of an object nobody tagged; bullets pass it over.
inline constexpr Tag Untagged{"Untagged"};
}  // namespace tag

// The tag of the block a tile kind builds.
constexpr Tag BlockTag(TileKind kind) {
    switch (kind) {
        case TileKind::Brick: return tag::Brick;
        case TileKind::Steel: return tag::Stone;
        case TileKind::Water: return tag::Water;
        case TileKind::Tree: return tag::Tree;
        default: return tag::Untagged;
    }
}
// The walls: what stops every tank and every probe of the way ahead (a tank's own rules add the
// other tanks and the castle).
constexpr bool IsWall(std::string_view t) {
    return t == tag::Brick || t == tag::Stone || t == tag::Water || t == tag::Border;
}

}  // namespace battlefield
