/*
 * Carries pictures between PixelImage and PNG files by way of SDL surfaces. Both directions use
 * RGBA32, whose bytes lie in red, green, blue, alpha order on any platform, so whole rows can be
 * copied without swapping channels.
 */
#include "artpack/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>
#include <string>

#include "artpack/ArtError.h"

namespace artpack {

namespace {

// Lets unique_ptr free the surface on every way out, including a thrown ArtError.
struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

}  // namespace

void PngFile::Save(const PixelImage& image, const std::filesystem::path& path) {
    if (image.IsEmpty()) throw ArtError(path.string() + ": cannot save an empty picture");
    // A bare file name has no parent folder, so there is nothing to create.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, image.Width(), image.Height(), 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) throw ArtError(path.string() + ": " + SDL_GetError());
    const auto rowBytes = static_cast<std::size_t>(image.Width()) * 4;
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    // Rows are copied one at a time because a surface row takes pitch bytes, which may be more
    // than width * 4, while PixelImage rows have no padding.
    for (int y = 0; y < image.Height(); ++y)
        std::memcpy(pixels + static_cast<std::size_t>(y) * surface->pitch, image.Bytes().data() + y * rowBytes,
                    rowBytes);
    if (IMG_SavePNG(surface.get(), path.string().c_str()) != 0) throw ArtError(path.string() + ": " + IMG_GetError());
}

PixelImage PngFile::Load(const std::filesystem::path& path) {
    SurfacePtr loaded(IMG_Load(path.string().c_str()));
    if (!loaded) throw ArtError(path.string() + ": " + IMG_GetError());
    // The conversion makes a second surface, so each of the two has its own owner. From here on a
    // pixel is four bytes, which the row copy below relies on.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) throw ArtError(path.string() + ": " + SDL_GetError());
    PixelImage image(rgba->w, rgba->h);
    const auto rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.Bytes().data() + y * rowBytes, pixels + static_cast<std::size_t>(y) * rgba->pitch, rowBytes);
    return image;
}

}  // namespace artpack
