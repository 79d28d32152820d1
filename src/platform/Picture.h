// Picture: decoded pictures (downloaded icons, cached promotion pictures) as plain RGBA pixels.
//
// Guarantees: decoding works from memory without any video initialisation and on any thread;
// only PNG and JPEG are accepted (recognised by their signatures), and pictures past the limits
// the caller names (PictureLimits: kDownloadedPictureLimits unless it says otherwise) are refused
// from the size in their header, before any pixel is allocated, so outside bytes cannot make the
// decoder run out of memory. The work is bounded by the body:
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

// How large a picture may be, read from its header before it is decoded.
struct PictureLimits {
    int64_t maxSide = 0;
    int64_t maxPixels = 0;
    // Names the limit in refusals ("4 megapixels for downloaded pictures").
    const char* name = "";
};

// Pictures from the network and the data folder's copies of them (promotion icons and pictures,
// the more-games lists' pictures): 4 megapixels (2048 x 2048), at most 4096 on a side. Decoded,
// one is at most 16 MB of pixels.
inline constexpr PictureLimits kDownloadedPictureLimits{4096, 2048 * 2048, "4 megapixels for downloaded pictures"};
// The art atlas: 4096 x 4096, the largest texture every renderer the game runs on takes (64 MB of
// pixels; the shipped atlas is far smaller).
inline constexpr PictureLimits kAtlasPictureLimits{4096, 4096 * 4096, "4096 x 4096 for the art atlas"};
// The largest picture file read from disk (the web client's body cap).
inline constexpr size_t kMaxPictureFileBytes = 8 * 1024 * 1024;

// True when the bytes start like a PNG or a JPEG file.
bool LooksLikePicture(std::span<const uint8_t> bytes);
// Why the bytes cannot be a PNG or JPEG picture within the limits ("PNG chunk IDAT runs past the
// end of the data", "4096 x 4096 pixels, past the limit of 4 megapixels for downloaded pictures",
// ...), judged from their structure alone, without decoding; empty when they may be one.
std::string PictureShapeProblem(std::span<const uint8_t> bytes, const PictureLimits& limits = kDownloadedPictureLimits);
// Decodes a PNG or JPEG held in memory; nullopt for anything else, damaged or past `limits`, and
// when `cancel` (if given) becomes true while decoding.
std::optional<Picture> DecodePicture(std::span<const uint8_t> bytes,
                                     const PictureLimits& limits = kDownloadedPictureLimits,
                                     const std::atomic<bool>* cancel = nullptr);
// Encodes as PNG (RGBA, 8 bits a channel); empty for an empty or inconsistent image, or one past
// the atlas's limits (the largest any picture of the game may be).
std::vector<uint8_t> EncodePng(const Picture& image);
// Writes the image as a PNG file, atomically, creating the parent folders; false on failure.
bool SavePng(const Picture& image, const std::filesystem::path& file);
// Reads and decodes a PNG or JPEG file; nullopt when absent, unreadable, not a picture or past
// `limits`.
std::optional<Picture> LoadPictureFile(const std::filesystem::path& file,
                                       const PictureLimits& limits = kDownloadedPictureLimits);
// The art atlas's picture from its file's bytes: decoded when within kAtlasPictureLimits; else
// nullopt, and `problem` says why (refused from the header, before any pixel is allocated).
std::optional<Picture> DecodeAtlasPicture(std::span<const uint8_t> bytes, std::string& problem);

}  // namespace platform
