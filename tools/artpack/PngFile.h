// PngFile: PNG reading and writing through SDL2_image.
//
// Guarantees: Save writes 8-bit RGBA exactly as the picture holds it (no premultiplying, no
// colour conversion); Load returns RGBA whatever the file's own format; failures throw
// ArtError with SDL's reason and the path.
// Assumes: SDL_Init has been called (SDL_Init(0) is enough: no video is used).
#pragma once

#include <filesystem>

#include "artpack/PixelImage.h"

namespace artpack {

class PngFile {
public:
    // Writes `image` to `path`, creating the parent folder when needed.
    static void Save(const PixelImage& image, const std::filesystem::path& path);
    // Reads the PNG at `path`.
    static PixelImage Load(const std::filesystem::path& path);
};

}  // namespace artpack
