/*
 * Checks the PNG and JPEG codec from both sides: pixels that must survive, and bytes that must be
 * turned away. Pictures are made in memory, by Pattern through EncodePng or by SDL's writers
 * through SaveWithSdl, then decoded as they are or after bytes have been cut off or overwritten.
 * PutBigEndian32 patches PNG sizes at fixed offsets, which works because IHDR directly follows the
 * 8-byte signature. A refusal shows as an empty result from DecodePicture, while
 * PictureShapeProblem gives the reason in words. One test goes through the disk, in a temporary
 * folder of its own.
 */
#include "platform/Picture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace {

// Neighbouring pixels differ, so swapped channels, rows or columns show up: pixel (0, 0) is 0, 0,
// 255, 0 and pixel (1, 0) is 40, 0, 235, 129. Where x + y divides by 3 the alpha is 0 but the
// colour stays set, so a codec that drops the colour of transparent pixels fails the round trip.
// The casts wrap: at x = 7 red is 280 and is stored as 24.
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
    // A memory stream cannot grow, so the encoded picture has to fit in these 64 KiB.
    std::vector<uint8_t> buffer(1 << 16);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    EXPECT_EQ(save(surface, rw), 0);
    // The writers get 0 as their last argument and leave the stream open, so its position is still
    // there to be read as the encoded length. This has to come before the close.
    buffer.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(surface);
    return buffer;
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Overwrites four bytes in place, highest first: 4096 becomes 00 00 10 00. The caller makes sure
// that at + 4 lies within the vector.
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
    // JPEG is lossy, so each colour may be off by 8 even on a plain surface. It carries no alpha
    // either; the decoder has to fill in 255.
    for (size_t i = 0; i < decoded->rgba.size(); i += 4) {
        EXPECT_NEAR(decoded->rgba[i], 200, 8);
        EXPECT_NEAR(decoded->rgba[i + 1], 40, 8);
        EXPECT_NEAR(decoded->rgba[i + 2], 90, 8);
        EXPECT_EQ(decoded->rgba[i + 3], 255);
    }
}

// The BMP is intact, so it is the format that gets it refused, by the quick look as well as by the
// decoder.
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
    // Signature and IHDR take up bytes 0 to 32, so the size stays readable and the damage starts
    // in the chunk after them.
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
    // Offset 16 is the width: 8 bytes of signature, 4 of chunk length, 4 of chunk type. The height
    // follows at 20.
    PutBigEndian32(wide, 16, kMaxPictureSide + 1);
    EXPECT_FALSE(DecodePicture(wide));

    std::vector<uint8_t> huge = EncodePng(Pattern(2, 2));
    // Here it is the product that counts: 8000 x 8000 is 64 million pixels, 256 MB as RGBA.
    PutBigEndian32(huge, 16, 8000);
    PutBigEndian32(huge, 20, 8000);
    EXPECT_FALSE(DecodePicture(huge));

    // SOI, then a baseline frame header claiming 60000 x 60000.
    const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0xEA, 0x60, 0xEA, 0x60, 0x03,
                                       0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xD9};
    // Passing the quick look shows that the refusal below comes from the claimed size and not from
    // an unknown signature.
    EXPECT_TRUE(LooksLikePicture(jpeg));
    EXPECT_FALSE(DecodePicture(jpeg));
}

// A PNG of the given size whose one IDAT chunk holds `data` but declares `declared` bytes.
std::vector<uint8_t> PngWithImageData(uint32_t width, uint32_t height, size_t data, uint32_t declared) {
    std::vector<uint8_t> png = EncodePng(Pattern(2, 2));
    png.resize(33);  // signature and IHDR
    PutBigEndian32(png, 16, width);
    PutBigEndian32(png, 20, height);
    const size_t at = png.size();
    // Room for length, type, data and CRC, all zero at first. With 338 bytes of data the whole
    // comes to 33 + 8 + 338 + 4 = 383 bytes.
    png.resize(at + 8 + data + 4, 0);
    PutBigEndian32(png, at, declared);
    std::memcpy(&png[at + 4], "IDAT", 4);
    // The two-byte zlib header that image data starts with. With no data at all these bytes land
    // in the CRC field, still inside the vector.
    png[at + 8] = 0x78;
    png[at + 9] = 0x9c;
    return png;
}

TEST(Picture, BytesThatCannotHoldAPictureOfTheirSizeAreRefusedUndecoded) {
    const std::vector<uint8_t> png = EncodePng(Pattern(6, 6));
    const std::vector<uint8_t> jpeg =
        SaveWithSdl(64, 64, {9, 9, 9, 255}, [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 0, 90); });
    std::vector<uint8_t> tinyJpeg(jpeg.begin(), jpeg.begin() + 200);
    // The same header, its frame claiming 4096 x 4096 pixels from 200 bytes.
    for (size_t i = 2; i + 9 < tinyJpeg.size(); ++i)
        if (tinyJpeg[i] == 0xFF && tinyJpeg[i + 1] == 0xC0) {
            // After the marker come two bytes of length and one of precision, then height and
            // width; 0x1000 is 4096.
            tinyJpeg[i + 5] = 0x10, tinyJpeg[i + 6] = 0x00, tinyJpeg[i + 7] = 0x10, tinyJpeg[i + 8] = 0x00;
            break;
        }
    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
        const char* problem;  // "" for bytes that may be a picture
    } cases[] = {
        {"pattern PNG", png, ""},
        {"64 x 64 JPEG", jpeg, ""},
        {"383 bytes declaring 2 GB of image data", PngWithImageData(4096, 4096, 338, 0x7FFFFF00),
         "PNG chunk IDAT runs past the end of the data"},
        {"a chunk length beyond the PNG limit", PngWithImageData(16, 16, 100, 0x80000000),
         "PNG chunk IDAT runs past the end of the data"},
        {"4096 x 4096 from 2 kB of image data", PngWithImageData(4096, 4096, 2000, 2000),
         "PNG image data is too short for its size"},
        {"no image data", PngWithImageData(16, 16, 0, 0), "PNG has no image data"},
        {"4096 x 4096 JPEG from 200 bytes", tinyJpeg, "JPEG data is too short for its size"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PictureShapeProblem(c.bytes), c.problem) << c.label;
        // A case with a named problem must be refused by the decoder too. An empty problem says
        // just that the shape is plausible.
        if (*c.problem) {
            EXPECT_FALSE(DecodePicture(c.bytes)) << c.label;
        }
    }
}

TEST(Picture, ACancelledDecodeGivesNothing) {
    const std::vector<uint8_t> png = EncodePng(Pattern(6, 6));
    std::atomic<bool> cancel{false};
    // The same bytes decode while the flag is down, so the empty result below is due to the flag
    // alone.
    EXPECT_TRUE(DecodePicture(png, &cancel));
    cancel = true;
    EXPECT_FALSE(DecodePicture(png, &cancel));
}

TEST(Picture, InconsistentImagesEncodeToNothing) {
    EXPECT_TRUE(EncodePng(Picture{}).empty());
    Picture wrongSize = Pattern(3, 3);
    // Leaves 35 bytes where 3 x 3 x 4 = 36 are needed.
    wrongSize.rgba.pop_back();
    EXPECT_TRUE(EncodePng(wrongSize).empty());
    EXPECT_TRUE(Picture{}.Empty());
    EXPECT_FALSE(Pattern(1, 1).Empty());
}

TEST(Picture, FilesRoundTrip) {
    // The process id keeps test runs side by side out of each other's folder. Nothing creates the
    // folders beforehand, so SavePng has to.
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
