/*
 * Holds a picture as one tightly packed byte vector and draws on it pixel by pixel. Blit,
 * BlendScaled and Crop do no clipping of their own: they go through Get and Set, whose bounds
 * checks drop or blank whatever falls outside. Those checks must stay, as they are what keeps the
 * byte index within the vector.
 */
#include "artpack/PixelImage.h"

#include <algorithm>
#include <cstddef>

namespace artpack {

namespace {

// Adding 127 rounds to the nearest value: 100 over 0 at alpha 127 gives 12827 / 255 = 50, where
// plain division gives 49. Alpha 0 returns under and 255 returns over, exactly.
std::uint8_t Mix(std::uint8_t under, std::uint8_t over, int alpha) {
    return static_cast<std::uint8_t>((over * alpha + under * (255 - alpha) + 127) / 255);
}

}  // namespace

// _bytes is sized from the clamped _width and _height, so those must stay declared before it. A
// negative size gives an empty picture.
PixelImage::PixelImage(int width, int height, Rgba fill)
    : _width(std::max(0, width)),
      _height(std::max(0, height)),
      _bytes(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4) {
    FillRect(0, 0, _width, _height, fill);
}

Rgba PixelImage::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {};
    const std::size_t i = (static_cast<std::size_t>(y) * _width + x) * 4;
    return {_bytes[i], _bytes[i + 1], _bytes[i + 2], _bytes[i + 3]};
}

void PixelImage::Set(int x, int y, Rgba colour) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    const std::size_t i = (static_cast<std::size_t>(y) * _width + x) * 4;
    _bytes[i] = colour.r;
    _bytes[i + 1] = colour.g;
    _bytes[i + 2] = colour.b;
    _bytes[i + 3] = colour.a;
}

void PixelImage::FillRect(int x, int y, int width, int height, Rgba colour) {
    // x = -2 with width 5 gives columns 0 to 2. A rectangle wholly outside gives an end at or
    // below its start, so the loops do nothing.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(_width, x + width), y1 = std::min(_height, y + height);
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) Set(px, py, colour);
}

void PixelImage::Blit(const PixelImage& source, int x, int y) {
    for (int sy = 0; sy < source.Height(); ++sy)
        for (int sx = 0; sx < source.Width(); ++sx) Set(x + sx, y + sy, source.Get(sx, sy));
}

void PixelImage::BlendScaled(const PixelImage& source, int x, int y, int scale) {
    for (int sy = 0; sy < source.Height(); ++sy) {
        for (int sx = 0; sx < source.Width(); ++sx) {
            const Rgba over = source.Get(sx, sy);
            if (over.a == 0) continue;
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) {
                    const int px = x + sx * scale + dx, py = y + sy * scale + dy;
                    const Rgba under = Get(px, py);
                    // On an opaque ground the result stays opaque: 128 + 255 * 127 / 255 = 255.
                    // The sum cannot pass 255, so the cast below loses nothing.
                    const int outAlpha = over.a + under.a * (255 - over.a) / 255;
                    Set(px, py,
                        {Mix(under.r, over.r, over.a), Mix(under.g, over.g, over.a), Mix(under.b, over.b, over.a),
                         static_cast<std::uint8_t>(outAlpha)});
                }
            }
        }
    }
}

PixelImage PixelImage::Crop(int x, int y, int width, int height) const {
    PixelImage part(width, height);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) part.Set(px, py, Get(x + px, y + py));
    return part;
}

bool PixelImage::IsTransparent() const {
    // Alpha is the fourth byte of each pixel. An empty picture counts as transparent.
    for (std::size_t i = 3; i < _bytes.size(); i += 4)
        if (_bytes[i] != 0) return false;
    return true;
}

}  // namespace artpack
