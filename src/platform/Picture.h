// Picture: decoded pictures (downloaded icons, cached promotion pictures) as plain RGBA pixels.
//
// Guarantees: decoding works from memory without any video initialisation and on any thread;
// only PNG and JPEG are accepted (recognised by their signatures), and pictures larger than
// kMaxPictureSide on a side or kMaxPicturePixels in all are refused before any pixel is allocated,
// so downloaded bytes cannot make the decoder run out of memory. The work is bounded by the body:
// before the decoder runs, a PNG's chunks must all lie within the bytes and its image data must be
// enough to inflate to its pixels (deflate packs at most 1032 bytes into one), and a JPEG must
// carry at least one bit for every 8 x 8 block, so a few hundred bytes can never ask for minutes of
// decoding. A decode may be cancelled from another thread: it then ends at its next read.
// Assumes: SDL2_image built with libpng and libjpeg (Debian's is).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct Picture {
    int width = 0, height = 0;
    // Rows from the top, 4 bytes a pixel in the order R, G, B, A, no padding.
    std::vector<uint8_t> rgba;

    // True when the image has no pixels.
    bool Empty() const { return width <= 0 || height <= 0 || rgba.empty(); }
};

inline constexpr int kMaxPictureSide = 8192;
// The largest picture file read from disk (the web client's body cap).
inline constexpr size_t kMaxPictureFileBytes = 8 * 1024 * 1024;
inline constexpr int64_t kMaxPicturePixels = 4096 * 4096;

// True when the bytes start like a PNG or a JPEG file.
bool LooksLikePicture(std::span<const uint8_t> bytes);
// Why the bytes cannot be a PNG or JPEG picture within the limits ("PNG chunk IDAT runs past the
// end of the data", ...), judged from their structure alone, without decoding; empty when they
// may be one.
std::string PictureShapeProblem(std::span<const uint8_t> bytes);
// Decodes a PNG or JPEG held in memory; nullopt for anything else, damaged or too large, and when
// `cancel` (if given) becomes true while decoding.
std::optional<Picture> DecodePicture(std::span<const uint8_t> bytes, const std::atomic<bool>* cancel = nullptr);
// Encodes as PNG (RGBA, 8 bits a channel); empty for an empty or inconsistent image.
std::vector<uint8_t> EncodePng(const Picture& image);
// Writes the image as a PNG file, atomically, creating the parent folders; false on failure.
bool SavePng(const Picture& image, const std::filesystem::path& file);
// Reads and decodes a PNG or JPEG file; nullopt when absent, unreadable or not a picture.
std::optional<Picture> LoadPictureFile(const std::filesystem::path& file);

}  // namespace platform
