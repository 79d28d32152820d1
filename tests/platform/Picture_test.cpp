#include "platform/Picture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace platform {
namespace {

Picture Pattern(int width, int height) {
    Picture image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            image.rgba.push_back(static_cast<uint8_t>(x * 40));
            image.rgba.push_back(static_cast<uint8_t>(y * 90));
            image.rgba.push_back(static_cast<uint8_t>(255 - x * 20));
            image.rgba.push_back(static_cast<uint8_t>((x + y) % 3 == 0 ? 0 : 128 + x));
        }
    return image;
}

// Saves a surface through one of SDL2_image's or SDL's own writers into memory.
template <typename Save>
std::vector<uint8_t> SaveWithSdl(int width, int height, SDL_Color colour, Save save) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, colour.r, colour.g, colour.b, colour.a));
    std::vector<uint8_t> buffer(1 << 16);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    EXPECT_EQ(save(surface, rw), 0);
    buffer.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(surface);
    return buffer;
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

void PutBigEndian32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

TEST(Picture, PngRoundTripsEveryPixelAndItsAlpha) {
    const Picture original = Pattern(5, 3);
    const std::vector<uint8_t> png = EncodePng(original);
    ASSERT_GT(png.size(), 8u);
    EXPECT_TRUE(LooksLikePicture(png));
    const auto decoded = DecodePicture(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 5);
    EXPECT_EQ(decoded->height, 3);
    EXPECT_EQ(decoded->rgba, original.rgba);
}

TEST(Picture, JpegDecodesToOpaqueRgba) {
    const auto jpeg = SaveWithSdl(16, 8, {200, 40, 90, 255},
                                  [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 0, 95); });
    const auto decoded = DecodePicture(jpeg);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 16);
    EXPECT_EQ(decoded->height, 8);
    ASSERT_EQ(decoded->rgba.size(), 16u * 8u * 4u);
    for (size_t i = 0; i < decoded->rgba.size(); i += 4) {
        EXPECT_NEAR(decoded->rgba[i], 200, 8);
        EXPECT_NEAR(decoded->rgba[i + 1], 40, 8);
        EXPECT_NEAR(decoded->rgba[i + 2], 90, 8);
        EXPECT_EQ(decoded->rgba[i + 3], 255);
    }
}

TEST(Picture, OtherFormatsAreNotDecoded) {
    const auto bmp =
        SaveWithSdl(4, 4, {1, 2, 3, 255}, [](SDL_Surface* s, SDL_RWops* rw) { return SDL_SaveBMP_RW(s, rw, 0); });
    EXPECT_FALSE(LooksLikePicture(bmp));
    EXPECT_FALSE(DecodePicture(bmp));
}

TEST(Picture, DamagedBytesDecodeToNothing) {
    const std::vector<uint8_t> png = EncodePng(Pattern(6, 6));
    const std::vector<uint8_t> jpeg =
        SaveWithSdl(8, 8, {9, 9, 9, 255}, [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 0, 90); });
    std::vector<uint8_t> corrupted = png;
    for (size_t i = 40; i < corrupted.size(); ++i) corrupted[i] ^= 0x5a;

    const std::vector<std::vector<uint8_t>> cases = {
        {},
        Bytes("<html>not a picture</html>"),
        {png.begin(), png.begin() + 8},
        {png.begin(), png.begin() + static_cast<long>(png.size() / 2)},
        corrupted,
        {jpeg.begin(), jpeg.begin() + 3},
        {jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2)},
    };
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_FALSE(DecodePicture(cases[i])) << "case " << i;
}

TEST(Picture, PicturesBeyondTheSizeLimitsAreRefusedFromTheirHeader) {
    std::vector<uint8_t> wide = EncodePng(Pattern(2, 2));
    PutBigEndian32(wide, 16, kMaxPictureSide + 1);
    EXPECT_FALSE(DecodePicture(wide));

    std::vector<uint8_t> huge = EncodePng(Pattern(2, 2));
    PutBigEndian32(huge, 16, 8000);
    PutBigEndian32(huge, 20, 8000);
    EXPECT_FALSE(DecodePicture(huge));

    // SOI, then a baseline frame header claiming 60000 x 60000.
    const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0xEA, 0x60, 0xEA, 0x60, 0x03,
                                       0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xD9};
    EXPECT_TRUE(LooksLikePicture(jpeg));
    EXPECT_FALSE(DecodePicture(jpeg));
}

TEST(Picture, InconsistentImagesEncodeToNothing) {
    EXPECT_TRUE(EncodePng(Picture{}).empty());
    Picture wrongSize = Pattern(3, 3);
    wrongSize.rgba.pop_back();
    EXPECT_TRUE(EncodePng(wrongSize).empty());
    EXPECT_TRUE(Picture{}.Empty());
    EXPECT_FALSE(Pattern(1, 1).Empty());
}

TEST(Picture, FilesRoundTrip) {
    const auto dir = std::filesystem::temp_directory_path() / ("ironmoor-image-" + std::to_string(::getpid()));
    const auto file = dir / "Apps" / "17.png";
    const Picture original = Pattern(4, 4);
    ASSERT_TRUE(SavePng(original, file));
    const auto loaded = LoadPictureFile(file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->rgba, original.rgba);
    EXPECT_FALSE(LoadPictureFile(dir / "Apps" / "missing.png"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform
