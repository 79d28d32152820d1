// PixelImage: a plain RGBA picture held in memory, the currency of the packer.
//
// Guarantees: pixels are stored row by row from the top-left corner, four bytes each in the
// order red, green, blue, alpha; reads and writes outside the picture are ignored (reads give
// transparent black), so blitting a sprite half off the edge is safe.
// Assumes: pictures are small (a few megapixels at most); nothing here is tuned for speed.
#pragma once

#include <cstdint>
#include <vector>

namespace artpack {

struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend bool operator==(const Rgba&, const Rgba&) = default;
};

class PixelImage {
public:
    PixelImage() = default;
    // A picture of the given size, filled with `fill` (transparent by default).
    PixelImage(int width, int height, Rgba fill = {});

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool IsEmpty() const { return _width == 0 || _height == 0; }

    // The pixel at (x, y), or transparent black outside the picture.
    Rgba Get(int x, int y) const;
    // Sets the pixel at (x, y); ignored outside the picture.
    void Set(int x, int y, Rgba colour);
    // Fills the rectangle (clipped to the picture) with one colour.
    void FillRect(int x, int y, int width, int height, Rgba colour);

    // Copies `source` with its top-left corner at (x, y), replacing what was there.
    void Blit(const PixelImage& source, int x, int y);
    // Draws `source` at (x, y) with each pixel enlarged to a `scale` × `scale` square, blending
    // by alpha over what is there.
    void BlendScaled(const PixelImage& source, int x, int y, int scale);
    // The part of this picture inside the rectangle (clipped areas read transparent).
    PixelImage Crop(int x, int y, int width, int height) const;

    // True when every pixel is fully transparent.
    bool IsTransparent() const;

    // Raw bytes, RGBA order, row-major, no row padding.
    const std::vector<std::uint8_t>& Bytes() const { return _bytes; }
    std::vector<std::uint8_t>& Bytes() { return _bytes; }

    friend bool operator==(const PixelImage&, const PixelImage&) = default;

private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _bytes;
};

}  // namespace artpack
