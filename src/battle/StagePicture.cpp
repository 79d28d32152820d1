/*
 * Paints a stage into an RGBA picture on the processor, by copying atlas sprites pixel by pixel.
 * Load must succeed first, as it supplies the sprite table and the pixels that Draw only reads.
 * Draw paints from back to front: frame, ground, terrain, castle, tanks, trees and then fault
 * marks, so reordering its steps changes what covers what. Fill and Blit both clip to the picture,
 * which lets callers pass positions partly outside it.
 */
#include "battle/StagePicture.h"

#include <algorithm>
#include <string>

#include "platform/Resources.h"

using stagerules::MapSize;
using stagerules::StageLayer;

namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

constexpr Rgba kGround{0, 0, 0, 255};
constexpr Rgba kFrame{99, 99, 99, 255};
constexpr Rgba kMark{255, 40, 40, 255};

// Overwrites all four channels without blending. Clipping matters for marks at the edge: one on
// cell (0, 0) starts at pixel -2.
void Fill(platform::Picture& out, int x0, int y0, int w, int h, Rgba c) {
    for (int y = std::max(0, y0); y < std::min(out.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(out.width, x0 + w); ++x) {
            uint8_t* p = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
}

}  // namespace

std::optional<StagePicture> StagePicture::Load(const platform::Resources& assets) {
    StagePicture picture;
    auto json = assets.LoadText("art/atlas");
    if (!json || !picture._atlas.LoadFromJson(*json)) return std::nullopt;
    // The atlas names its own picture file, so it has to be parsed before the art can be found.
    auto art = platform::LoadPictureFile(assets.Root() / "art" / picture._atlas.ImageName());
    if (!art || art->Empty()) return std::nullopt;
    // Shared and constant, so copies of a StagePicture use one set of pixels.
    picture._art = std::make_shared<const platform::Picture>(std::move(*art));
    return picture;
}

void StagePicture::Blit(platform::Picture& out, const char* sprite, int x0, int y0, float alpha) const {
    const platform::SpriteFrame* frame = _atlas.Find(sprite);
    if (!frame) return;
    for (int dy = 0; dy < frame->h; ++dy)
        for (int dx = 0; dx < frame->w; ++dx) {
            const int sx = frame->x + dx, sy = frame->y + dy, x = x0 + dx, y = y0 + dy;
            // Guards against a frame that reaches beyond the art, while the next test clips to the
            // output.
            if (sx < 0 || sy < 0 || sx >= _art->width || sy >= _art->height) continue;
            if (x < 0 || y < 0 || x >= out.width || y >= out.height) continue;
            const uint8_t* s = &_art->rgba[(static_cast<size_t>(sy) * _art->width + sx) * 4];
            uint8_t* d = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
            // Combines the sprite's own opacity with the caller's, which must lie in 0 to 1. An
            // opaque value of 200 at alpha 0.5 over black gives 100.5 with the rounding term,
            // stored as 100. The output's alpha byte is left alone; Draw has already filled it
            // with 255.
            const float a = s[3] / 255.0f * alpha;
            for (int i = 0; i < 3; ++i) d[i] = static_cast<uint8_t>(s[i] * a + d[i] * (1 - a) + 0.5f);
        }
}

std::shared_ptr<platform::Picture> StagePicture::Draw(const stagerules::StageMap& map,
                                                      const stagerules::StageFaults& marks) const {
    auto out = std::make_shared<platform::Picture>();
    out->width = out->height = kSide;
    out->rgba.assign(static_cast<size_t>(kSide) * kSide * 4, 0);
    Fill(*out, 0, 0, kSide, kSide, kFrame);
    const int field = stagerules::FieldFirst * kPixelsPerCell;
    // The side is 224 pixels and the frame 8, leaving a ground square of 208.
    Fill(*out, field, field, kSide - 2 * field, kSide - 2 * field, kGround);
    const auto tile = [](int value) { return "tile_" + std::to_string(value); };
    for (int row = 0; row < MapSize; ++row)
        for (int col = 0; col < MapSize; ++col) {
            const int value = map.At(StageLayer::Terrain, row, col);
            const auto kind = map.Terrain(row, col);
            // Bricks are drawn cell by cell, other blocking tiles once per 2 x 2 group from its
            // even corner. A stray non-brick tile on an odd row or column is therefore not drawn.
            const bool anchor = row % 2 == 0 && col % 2 == 0;
            if (kind == stagerules::TileKind::Brick || (battlefield::IsBlocking(kind) && anchor))
                Blit(*out, tile(value).c_str(), col * kPixelsPerCell, row * kPixelsPerCell);
        }
    Blit(*out, "castle", stagerules::CastleCells.Left * kPixelsPerCell, stagerules::CastleCells.Top * kPixelsPerCell);
    // Tanks stand on the corner point of their cell, drawn at the art's size round it.
    const auto tank = [&](const char* sprite, stagerules::Cell cell, float alpha) {
        const platform::SpriteFrame* frame = _atlas.Find(sprite);
        if (!frame) return;
        // The point shared by the block's four cells: column 10 gives x = 44, so a frame 16 wide
        // would start at 36.
        const int cx = (cell.Col + 1) * kPixelsPerCell, cy = (cell.Row + 1) * kPixelsPerCell;
        Blit(*out, sprite, cx - frame->w / 2, cy - frame->h / 2, alpha);
    };
    tank("player_l1_0", stagerules::PlayerStart, 1);
    for (const auto& spawn : stagerules::EnemySpawns) tank("Enemy1_1_0", spawn, 0.5f);
    // Trees come after the tanks so that they cover them, again one sprite per group.
    for (int row = 0; row < MapSize; row += 2)
        for (int col = 0; col < MapSize; col += 2)
            if (map.HasTree(row, col))
                Blit(*out, tile(map.At(StageLayer::Tree, row, col)).c_str(), col * kPixelsPerCell,
                     row * kPixelsPerCell);
    for (const auto& mark : marks) {
        // A negative row means the fault has no cell to frame.
        if (mark.Row < 0) continue;
        // Starts two pixels outside the cell, giving an 8 x 8 outline round its 4 x 4 pixels;
        // column 10 spans x = 38 to 45.
        const int x = mark.Col * kPixelsPerCell - 2, y = mark.Row * kPixelsPerCell - 2;
        const int side = kPixelsPerCell + 4;
        Fill(*out, x, y, side, 1, kMark);
        Fill(*out, x, y + side - 1, side, 1, kMark);
        Fill(*out, x, y, 1, side, kMark);
        Fill(*out, x + side - 1, y, 1, side, kMark);
    }
    return out;
}
