// BattleView: what the autoplay bot knows of a battle — only what a player sees on the screen:
// the map's tiles, the tanks, the shells in flight, the gifts and the castle. Everything is in
// cell units of the map grid: u grows with the column, v with the row (downwards), so a cell
// (r, c) covers u in [c, c + 1) and v in [r, r + 1), and a tank standing on the corner point of
// cell (r, c) has its centre at (c + 1, r + 1).
//
// Tests build views by hand from a few lines of text (FromPicture); the game's scene is read into
// one by ReadBattleView (Autopilot.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bot {

enum class Tile : uint8_t { Free, Brick, Steel, Water };

// The four ways a tank faces, in the game's order (Up, Down, Left, Right).
enum class Dir : int { Up = 0, Down = 1, Left = 2, Right = 3 };
inline constexpr Dir kDirs[] = {Dir::Up, Dir::Down, Dir::Left, Dir::Right};
// Unit steps in cell space (v grows downwards).
inline int Du(Dir d) { return d == Dir::Left ? -1 : d == Dir::Right ? 1 : 0; }
inline int Dv(Dir d) { return d == Dir::Up ? -1 : d == Dir::Down ? 1 : 0; }
inline Dir Opposite(Dir d) {
    switch (d) {
        case Dir::Up: return Dir::Down;
        case Dir::Down: return Dir::Up;
        case Dir::Left: return Dir::Right;
        default: return Dir::Left;
    }
}
inline bool Vertical(Dir d) { return d == Dir::Up || d == Dir::Down; }

// A cell rectangle, inclusive.
struct CellRect {
    int r0 = 0, c0 = 0, r1 = -1, c1 = -1;
    bool Empty() const { return r1 < r0 || c1 < c0; }
    bool Contains(int r, int c) const { return r >= r0 && r <= r1 && c >= c0 && c <= c1; }
};

struct Anchor {
    int r = 0, c = 0;  // top-left cell of the 2 x 2 cells a tank stands on
    bool operator==(const Anchor&) const = default;
};

struct TankSeen {
    float u = 0, v = 0;  // centre
    Dir facing = Dir::Up;
};

struct ShellSeen {
    float u = 0, v = 0;    // centre
    float du = 0, dv = 0;  // cells a second
};

struct BattleView {
    int rows = 0, cols = 0;
    std::vector<Tile> tiles;     // row-major
    std::vector<uint8_t> cover;  // row-major: 1 where trees hide what is beneath
    CellRect castle;             // empty when the map has none

    bool playerAlive = false;
    TankSeen player;
    bool shielded = false;
    int playerShells = 0;  // the player's own shells in flight

    std::vector<TankSeen> enemies;
    std::vector<ShellSeen> enemyShells;
    std::vector<TankSeen> gifts;  // facing unused

    void Resize(int r, int c) {
        rows = r;
        cols = c;
        tiles.assign(static_cast<size_t>(r * c), Tile::Free);
        cover.assign(static_cast<size_t>(r * c), 0);
    }
    // Outside the grid reads as steel: the map's edge stops tanks and shells alike.
    Tile At(int r, int c) const {
        if (r < 0 || c < 0 || r >= rows || c >= cols) return Tile::Steel;
        return tiles[static_cast<size_t>(r * cols + c)];
    }
    void Set(int r, int c, Tile t) {
        if (r >= 0 && c >= 0 && r < rows && c < cols) tiles[static_cast<size_t>(r * cols + c)] = t;
    }
    bool Covered(int r, int c) const {
        return r >= 0 && c >= 0 && r < rows && c < cols && cover[static_cast<size_t>(r * cols + c)] != 0;
    }
    void SetCover(int r, int c) {
        if (r >= 0 && c >= 0 && r < rows && c < cols) cover[static_cast<size_t>(r * cols + c)] = 1;
    }
    // The anchor of the tank whose centre is at (u, v).
    static Anchor AnchorOf(float u, float v);
    Anchor PlayerAnchor() const { return AnchorOf(player.u, player.v); }

    // A map from lines of text, one character a cell: '.' free, '#' brick, 'S' steel, '~' water,
    // 'C' castle, 'P' the player's tank (its top-left cell; facing up), 'E' an enemy tank (its
    // top-left cell), 'G' a gift, 'T' trees (a free cell that hides what is on it); tanks and
    // gifts stand on free cells. Nullopt for ragged lines.
    static std::optional<BattleView> FromPicture(const std::vector<std::string>& lines);
};

}  // namespace bot
