#include "mapgen/ClassicStage.h"

#include <array>
#include <string_view>

#include "mapgen/EdgeMotifs.h"

namespace mapgen {

namespace {

// Tile rows 1 to 26, tile columns 1 to 13 (column 13 touches the mirror axis).
// '.' open, '#' brick tile, 'S' steel, 'T' tree, '~' water, 'n' lower half of bricks,
// 'u' upper half, '[' left half, ']' right half, 'x' a fixed place (spawn, start, castle).
constexpr std::array<std::string_view, 26> Drawing{
    "xx..........x", "xx..........x", ".............", "..#..#..#....", "..#..#..#..#.", "..#..#..#..#.",
    "..#..#..#..#.", "..#..#..#..#.", "..#..#..#....", ".............", "nnnn..nnnnn..", "............S",
    "TTT..........", "TTT...###....", "TT....#S#..##", "......###..##", ".............", "..#..#..#....",
    "..#..#..#..#.", "..#..#..#..#.", "..#.....#....", "..........nnn", ".......].....", ".......]...xx",
    "TT.....]..xxx", "TT.....]..xxx",
};

}  // namespace

StageCanvas ClassicStage::Paint(int shelter) {
    StageCanvas canvas;
    for (int i = 0; i < static_cast<int>(Drawing.size()); ++i) {
        const int row = i + StageCanvas::FirstTile;
        for (int j = 0; j < static_cast<int>(Drawing[i].size()); ++j) {
            const int col = j + StageCanvas::FirstTile;
            switch (Drawing[i][j]) {
                case '#': canvas.PaintTile(row, col, Ground::Brick); break;
                case 'S': canvas.PaintTile(row, col, Ground::Steel); break;
                case '~': canvas.PaintTile(row, col, Ground::Water); break;
                case 'T': canvas.PaintTree(row, col); break;
                case 'n': canvas.PaintBrickQuarters(row, col, 0b1100); break;
                case 'u': canvas.PaintBrickQuarters(row, col, 0b0011); break;
                case '[': canvas.PaintBrickQuarters(row, col, 0b0101); break;
                case ']': canvas.PaintBrickQuarters(row, col, 0b1010); break;
                default: break;
            }
        }
    }
    const StagePalette palette = StagePalette::ForStage(1, shelter);
    StageRandom unused(0);
    MotifContext ctx{canvas, unused, palette};
    EdgeMotifs(ctx).Shelter();
    return canvas;
}

}  // namespace mapgen
