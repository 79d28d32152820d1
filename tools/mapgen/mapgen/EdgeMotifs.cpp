/*
 * Paints the two strips that frame a stage, one between the enemy spawns and one around the
 * castle, onto the canvas of the shared context, with chances from its random stream and levels
 * from its palette. TopStrip and CastleApproach each draw a weighted style, paint it and return
 * its name. Shelter then reworks the castle's surroundings by level alone, and it has to run last
 * because it clears and overpaints what is there. Only left-half columns are given, since the
 * canvas mirrors them.
 */
#include "mapgen/EdgeMotifs.h"

namespace mapgen {

namespace {

// One bit per quarter of a tile: 1 is top left, 2 top right, 4 bottom left, 8 bottom right. 0b1100
// therefore fills the lower half.
constexpr int QuartersBottom = 0b1100;
constexpr int QuartersTop = 0b0011;
constexpr int QuartersRight = 0b1010;

}  // namespace

std::string EdgeMotifs::TopStrip() {
    StageCanvas& canvas = _ctx.Canvas;
    switch (_ctx.Random.Weighted({3, 3, 2, 2})) {
        case 0: return "";
        case 1:
            // The two pairs leave columns 3-4, 7-8 and 11-12 open, so each way down between the
            // spawns is two tiles wide.
            for (int col : {5, 6, 9, 10}) canvas.PaintBrickQuarters(2, col, QuartersBottom);
            return "gates";
        case 2:
            for (int row : {1, 2})
                for (int col = 6; col <= 9; ++col) canvas.PaintTree(row, col);
            return "hedges";
        default:
            canvas.PaintTile(2, 7, _ctx.Accent());
            canvas.PaintTile(2, 8, Ground::Brick);
            canvas.PaintBrickQuarters(1, 7, QuartersBottom);
            return "posts";
    }
}

void EdgeMotifs::Roof() {
    // A brick roof over the castle: the first thing an enemy coming down the middle must clear.
    StageCanvas& canvas = _ctx.Canvas;
    const bool steelCap = _ctx.Random.Chance(_ctx.Palette.SteelPermille / 2);
    for (int col = 11; col <= StageCanvas::MidTile; ++col) canvas.PaintBrickQuarters(22, col, QuartersBottom);
    // Steel goes no nearer the player than column 12; column 11 is in the start's way up and keeps
    // its brick.
    if (steelCap) canvas.PaintTile(22, 12, Ground::Steel);
}

std::string EdgeMotifs::CastleApproach() {
    StageCanvas& canvas = _ctx.Canvas;
    StageRandom& random = _ctx.Random;
    // The style is drawn before the roof's roll, and swapping them would give the same seed a
    // different stage. The styles end at column 9 and the roof begins at 11, so column 10 stays
    // open in every combination.
    const int style = random.Weighted({3, 3, 2, 2, 2});
    if (random.Chance(700)) Roof();
    switch (style) {
        case 0:
            // Guard walls: short brick walls either side of the start, closing the flanks.
            for (int row = 23; row <= 26; ++row) canvas.PaintBrickQuarters(row, 8, QuartersRight);
            canvas.PaintBrickQuarters(22, 7, QuartersBottom);
            canvas.PaintBrickQuarters(22, 8, QuartersBottom);
            if (random.Chance(_ctx.Palette.SteelPermille)) canvas.PaintTile(23, 8, Ground::Steel);
            return "guard-walls";
        case 1:
            for (int col : {2, 3, 5, 6})
                for (int row : {23, 24}) canvas.PaintTile(row, col, Ground::Brick);
            if (random.Chance(_ctx.Palette.SteelPermille)) canvas.PaintTile(23, 6, Ground::Steel);
            if (_ctx.TreeHere())
                for (int col = 1; col <= 6; ++col) canvas.PaintTree(26, col);
            return "bastions";
        case 2:
            // The integer division narrows the hedge every second row: four columns on rows 23-24,
            // three on rows 25-26.
            for (int row = 23; row <= 26; ++row)
                for (int col = 1; col <= 4 - (row - 23) / 2; ++col) canvas.PaintTree(row, col);
            for (int col = 5; col <= 9; ++col) canvas.PaintBrickQuarters(22, col, QuartersTop);
            return "hedgerow";
        case 3: {
            // One roll settles the whole block and the returned name, so it is never part water
            // and part brick.
            const bool water = random.Chance(_ctx.Palette.RiverPermille);
            for (int row = 24; row <= 25; ++row)
                for (int col = 3; col <= 5; ++col)
                    canvas.PaintTile(row, col, water ? Ground::StillWater : Ground::Brick);
            for (int col = 2; col <= 6; ++col) canvas.PaintTree(23, col);
            for (int col = 7; col <= 9; ++col) canvas.PaintBrickQuarters(22, col, QuartersBottom);
            return water ? "moat" : "yard";
        }
        default:
            for (int col = 1; col <= 9; ++col)
                if (col != 4 && col != 5) canvas.PaintTile(22, col, Ground::Brick);
            if (random.Chance(_ctx.Palette.SteelPermille)) {
                canvas.PaintTile(22, 3, Ground::Steel);
                canvas.PaintTile(22, 6, Ground::Steel);
            }
            return "trench";
    }
}

// From level 3 the steps add up, each painting over the one before. Level 5, for example, has the
// roof, a column 9 wall of brick at row 23 and steel below, and a brick lid on row 23 over the
// castle; level 6 turns that lid to steel.
void EdgeMotifs::Shelter() {
    StageCanvas& canvas = _ctx.Canvas;
    const int level = _ctx.Palette.Shelter;
    constexpr int Bottom = StageCanvas::LastTile;
    if (level <= 1) {
        // Exposed: the approach's walls and roof taken away and the ground beside the castle
        // under trees, where a person does not see the tank that comes to shoot it; at 0 the
        // ground before the approach is cleared too, an open way down to the castle.
        for (int row = level == 0 ? 18 : 22; row <= Bottom; ++row)
            for (int col = StageCanvas::FirstTile; col <= StageCanvas::MidTile; ++col) canvas.ClearTile(row, col);
        for (int row = 23; row <= Bottom; ++row)
            for (int col = 5; col <= 9; ++col) canvas.PaintTree(row, col);
        return;
    }
    if (level == 2) return;
    if (level >= 3) {
        for (int row = 19; row <= Bottom; ++row)
            for (int col = StageCanvas::FirstTile; col <= StageCanvas::MidTile; ++col)
                if (canvas.TreeAt(row, col)) canvas.ClearTile(row, col);
        // Laid at every level from 3, whether or not the approach rolled a roof.
        for (int col = 11; col <= StageCanvas::MidTile; ++col) canvas.PaintBrickQuarters(22, col, QuartersBottom);
        for (int row = 23; row <= Bottom; ++row) canvas.PaintTile(row, 9, Ground::Brick);
    }
    // Starts at row 24, so the wall's top tile stays brick until level 7 runs steel across row 23.
    if (level >= 4)
        for (int row = 24; row <= Bottom; ++row) canvas.PaintTile(row, 9, Ground::Steel);
    if (level >= 5)
        for (int col = 12; col <= StageCanvas::MidTile; ++col)
            canvas.PaintTile(23, col, level >= 6 ? Ground::Steel : Ground::Brick);
    if (level >= 7)
        for (int col = StageCanvas::FirstTile; col <= 9; ++col) canvas.PaintTile(23, col, Ground::Steel);
    if (level >= 8)
        for (int row = StageCanvas::FirstTile; row <= Bottom; ++row)
            for (int col = StageCanvas::FirstTile; col <= StageCanvas::MidTile; ++col)
                if (canvas.TreeAt(row, col)) canvas.ClearTile(row, col);
}

}  // namespace mapgen
