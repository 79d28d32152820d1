// Shelf packing, tallest pictures first: the atlas holds a few hundred small sprites, for
// which shelves waste little room and keep the layout easy to predict. Ties are broken by
// name so that the layout never depends on hash or pointer order.

#include "artpack/AtlasPacker.h"

#include <algorithm>
#include <cstddef>
#include <tuple>

#include "artpack/ArtError.h"

namespace artpack {

namespace {

// One distinct picture and its place in the atlas. The image pointer borrows from the caller's
// sprites, so it is good only while Pack runs; firstName is the first sprite with these pixels and
// breaks ties in the sort.
struct UniquePicture {
    const PixelImage* image = nullptr;
    std::string firstName;
    AtlasRect rect;
};

}  // namespace

PackedAtlas AtlasPacker::Pack(const std::vector<SpriteDef>& sprites, int width, int padding) {
    std::vector<UniquePicture> pictures;
    // Size is part of the key because bytes alone are ambiguous: a 2 x 8 and a 4 x 4 picture both
    // hold 64 bytes.
    std::map<std::tuple<int, int, std::vector<std::uint8_t>>, std::size_t> byContent;
    std::vector<std::size_t> pictureOfSprite;
    for (const SpriteDef& sprite : sprites) {
        if (sprite.image.Width() > width)
            throw ArtError(sprite.origin + ": sprite \"" + sprite.name + "\" is wider than the atlas");
        auto key = std::make_tuple(sprite.image.Width(), sprite.image.Height(), sprite.image.Bytes());
        // pictures.size() is the index a new picture is about to get. For a repeat, emplace keeps
        // the old entry and found gives the earlier index.
        const auto [found, added] = byContent.emplace(std::move(key), pictures.size());
        if (added) pictures.push_back({&sprite.image, sprite.name, {}});
        pictureOfSprite.push_back(found->second);
    }

    std::vector<std::size_t> order(pictures.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const PixelImage& ia = *pictures[a].image;
        const PixelImage& ib = *pictures[b].image;
        return std::make_tuple(-ia.Height(), -ia.Width(), pictures[a].firstName) <
               std::make_tuple(-ib.Height(), -ib.Width(), pictures[b].firstName);
    });

    int x = 0, y = 0, shelfHeight = 0;
    for (std::size_t index : order) {
        UniquePicture& picture = pictures[index];
        const int w = picture.image->Width(), h = picture.image->Height();
        // With width 512 and padding 1, a 500-wide picture moves x to 501; an 11-wide one still
        // ends at 512, a 12-wide one starts a new shelf. Testing x > 0 keeps a full-width picture
        // from leaving an empty shelf above it.
        if (x > 0 && x + w > width) {
            y += shelfHeight + padding;
            x = 0;
            shelfHeight = 0;
        }
        picture.rect = {x, y, w, h};
        x += w + padding;
        shelfHeight = std::max(shelfHeight, h);
    }

    PackedAtlas atlas;
    // With no sprites the height would be 0, and PngFile::Save refuses an empty picture.
    atlas.image = PixelImage(width, std::max(1, y + shelfHeight));
    for (const UniquePicture& picture : pictures) atlas.image.Blit(*picture.image, picture.rect.x, picture.rect.y);
    for (std::size_t i = 0; i < sprites.size(); ++i) atlas.rects[sprites[i].name] = pictures[pictureOfSprite[i]].rect;
    return atlas;
}

}  // namespace artpack
