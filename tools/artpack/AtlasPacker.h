// AtlasPacker: lays sprites out on one atlas picture.
//
// Guarantees: every sprite gets a rectangle of exactly its size; rectangles of different
// pictures never overlap and are at least `padding` pixels apart, so nearest-neighbour
// sampling of one never picks up another; sprites with identical pixels share one rectangle
// (the blank tiles and the four values of a steel group cost one picture each). The layout
// depends only on the sprites, so packing the same sources twice gives the same atlas.
// Assumes: no sprite is wider than the atlas (that is an ArtError).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "artpack/ArtBook.h"
#include "artpack/PixelImage.h"

namespace artpack {

struct AtlasRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    friend bool operator==(const AtlasRect&, const AtlasRect&) = default;
};

struct PackedAtlas {
    PixelImage image;
    std::map<std::string, AtlasRect> rects;
};

class AtlasPacker {
public:
    static constexpr int kDefaultWidth = 512;

    // Packs `sprites` into an atlas `width` pixels wide (shelves, tallest first).
    static PackedAtlas Pack(const std::vector<SpriteDef>& sprites, int width = kDefaultWidth, int padding = 1);
};

}  // namespace artpack
