// Layout is one pass over the sprites in source order; the sheet is sized afterwards.

#include "artpack/ContactSheet.h"

#include <algorithm>
#include <vector>

namespace artpack {

namespace {

constexpr Rgba kBackground{18, 20, 24, 255};
constexpr Rgba kSlot{34, 38, 45, 255};
constexpr Rgba kCellLine{48, 54, 63, 255};
constexpr Rgba kBorder{70, 78, 90, 255};
constexpr int kGap = 8;
constexpr int kFrame = 2;
constexpr int kCellPixels = 4;

// A sprite borrowed from the book, with the top-left corner of its border rather than of its art.
struct Slot {
    const SpriteDef* sprite;
    int x, y;
};

}  // namespace

// Slots are placed first and drawn afterwards, because the sheet's size is known only after the
// last one. At scale 4 an 8 x 8 sprite takes 8 * 4 + 4 = 36 pixels, so the slot after the first
// starts at x = 8 + 36 + 8 = 52.
PixelImage ContactSheet::Compose(const ArtBook& book, int scale) {
    std::vector<Slot> slots;
    int x = kGap, y = kGap, rowHeight = 0, width = 0;
    const std::string* group = nullptr;
    for (const SpriteDef& sprite : book.Sprites()) {
        const int w = sprite.image.Width() * scale + 2 * kFrame;
        const int h = sprite.image.Height() * scale + 2 * kFrame;
        const bool newGroup = group != nullptr && *group != sprite.group;
        // A sprite too wide for the sheet stays on its row if it is the first there. A new group
        // adds a second gap, 16 pixels in place of 8.
        if (x > kGap && (newGroup || x + w + kGap > kMaxWidth)) {
            x = kGap;
            y += rowHeight + kGap + (newGroup ? kGap : 0);
            rowHeight = 0;
        }
        group = &sprite.group;
        slots.push_back({&sprite, x, y});
        x += w + kGap;
        rowHeight = std::max(rowHeight, h);
        // x already includes the gap after the slot, which becomes the right margin.
        width = std::max(width, x);
    }

    PixelImage sheet(std::max(width, 2 * kGap), y + rowHeight + kGap, kBackground);
    const int cell = kCellPixels * scale;
    for (const Slot& slot : slots) {
        const PixelImage& image = slot.sprite->image;
        const int w = image.Width() * scale, h = image.Height() * scale;
        sheet.FillRect(slot.x, slot.y, w + 2 * kFrame, h + 2 * kFrame, kBorder);
        sheet.FillRect(slot.x + kFrame, slot.y + kFrame, w, h, kSlot);
        // Starting at cell rather than 0 keeps lines off the border. The art is blended last, so
        // the grid shows only through pixels that are not opaque.
        for (int gx = cell; gx < w; gx += cell) sheet.FillRect(slot.x + kFrame + gx, slot.y + kFrame, 1, h, kCellLine);
        for (int gy = cell; gy < h; gy += cell) sheet.FillRect(slot.x + kFrame, slot.y + kFrame + gy, w, 1, kCellLine);
        sheet.BlendScaled(image, slot.x + kFrame, slot.y + kFrame, scale);
    }
    return sheet;
}

}  // namespace artpack
