// Picture on SDL2_image: PNG and JPEG decoding from memory, PNG encoding into memory.
//
// Guarantees: the picture's size is read from the PNG IHDR chunk or the JPEG frame header and
// checked against the limits before the decoder runs; the decoder is never asked to guess a
// format, so none of SDL2_image's other loaders (BMP, TGA, XCF, ...) ever see downloaded bytes.
// Every SDL object is released on every path.
// SDL and SDL2_image are reached through platform/SdlFunctions.h, loaded by the first picture
// decoded or encoded; without them a picture cannot be had, as with bytes that do not decode.
// Assumes: IMG_Init is safe to call once from any thread before the first decode (done through
// std::call_once); SDL's pixel conversion needs no SDL_Init.
#include "platform/Picture.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/DataFolder.h"
#include "platform/InputFile.h"
#include "platform/SdlFunctions.h"

namespace platform {
namespace {

enum class Format { None, Png, Jpeg };

struct Header {
    Format format = Format::None;
    int64_t width = 0, height = 0;
};

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint32_t BigEndian16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }

Format Sniff(std::span<const uint8_t> bytes) {
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0) return Format::Png;
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return Format::Jpeg;
    return Format::None;
}

// The frame size of a JPEG: walks the marker segments up to the first start-of-frame.
bool ReadJpegSize(std::span<const uint8_t> bytes, Header& header) {
    size_t pos = 2;
    while (pos < bytes.size()) {
        if (bytes[pos] != 0xFF) return false;
        while (pos < bytes.size() && bytes[pos] == 0xFF) ++pos;
        if (pos >= bytes.size()) return false;
        const uint8_t marker = bytes[pos++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length field
        if (marker == 0xD9 || marker == 0xDA) return false;                  // image data before any frame
        if (pos + 2 > bytes.size()) return false;
        const uint32_t length = BigEndian16(&bytes[pos]);
        if (length < 2) return false;
        const bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame) {
            if (length < 7 || pos + 7 > bytes.size()) return false;
            header.height = BigEndian16(&bytes[pos + 3]);
            header.width = BigEndian16(&bytes[pos + 5]);
            return true;
        }
        pos += length;
    }
    return false;
}

bool WithinLimits(int64_t width, int64_t height, const PictureLimits& limits) {
    return width > 0 && height > 0 && width <= limits.maxSide && height <= limits.maxSide &&
           width * height <= limits.maxPixels;
}

std::string PastLimits(int64_t width, int64_t height, const PictureLimits& limits) {
    if (width <= 0 || height <= 0) return "picture header claims no pixels";
    return std::to_string(width) + " x " + std::to_string(height) + " pixels, past the limit of " + limits.name;
}

// The fewest bytes a PNG's image data inflates to: every pixel's bits, however the passes of an
// interlaced picture split them, plus a filter byte a row when there is one pass.
int64_t PngRawBytes(int64_t width, int64_t height, int bitsPerPixel, bool interlaced) {
    return width * height * bitsPerPixel / 8 + (interlaced ? 0 : height);
}

// Deflate's densest coding turns one byte into at most about 1032.
constexpr int64_t kMaxDeflateRatio = 1032;
// An 8 x 8 block of a JPEG costs at least one bit of entropy-coded data.
constexpr int64_t kMinJpegBitsPerBlock = 1;

std::string PngProblem(std::span<const uint8_t> bytes, const PictureLimits& limits) {
    size_t pos = 8;
    int64_t width = 0, height = 0;
    int bitsPerPixel = 0;
    bool interlaced = false, sawHeader = false;
    int64_t imageBytes = 0;
    while (pos < bytes.size()) {
        if (bytes.size() - pos < 12) return "PNG ends inside a chunk header";
        const uint32_t length = BigEndian32(&bytes[pos]);
        const std::string type(reinterpret_cast<const char*>(&bytes[pos + 4]), 4);
        if (length > 0x7FFFFFFFu || length > bytes.size() - pos - 12)
            return "PNG chunk " + type + " runs past the end of the data";
        const uint8_t* data = &bytes[pos + 8];
        if (!sawHeader) {
            if (type != "IHDR" || length != 13) return "PNG does not start with its header";
            sawHeader = true;
            width = BigEndian32(data);
            height = BigEndian32(data + 4);
            const int depth = data[8], colour = data[9];
            const int channels = colour == 0   ? 1
                                 : colour == 2 ? 3
                                 : colour == 3 ? 1
                                 : colour == 4 ? 2
                                 : colour == 6 ? 4
                                               : 0;
            const bool depthFits = colour == 0   ? (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)
                                   : colour == 3 ? (depth == 1 || depth == 2 || depth == 4 || depth == 8)
                                                 : (depth == 8 || depth == 16);
            if (channels == 0 || !depthFits || data[10] != 0 || data[11] != 0 || data[12] > 1)
                return "PNG header is not a picture's";
            bitsPerPixel = channels * depth;
            interlaced = data[12] == 1;
            if (!WithinLimits(width, height, limits)) return "PNG is " + PastLimits(width, height, limits);
        } else if (type == "IDAT") {
            imageBytes += length;
        } else if (type == "IEND") {
            break;
        }
        pos += 12 + static_cast<size_t>(length);
    }
    if (!sawHeader) return "PNG has no header";
    if (imageBytes == 0) return "PNG has no image data";
    if (imageBytes * kMaxDeflateRatio < PngRawBytes(width, height, bitsPerPixel, interlaced))
        return "PNG image data is too short for its size";
    return {};
}

bool ReadHeader(std::span<const uint8_t> bytes, Header& header) {
    header.format = Sniff(bytes);
    switch (header.format) {
        case Format::Png:
            if (bytes.size() < 24 || std::memcmp(&bytes[12], "IHDR", 4) != 0) return false;
            header.width = BigEndian32(&bytes[16]);
            header.height = BigEndian32(&bytes[20]);
            return true;
        case Format::Jpeg: return ReadJpegSize(bytes, header);
        case Format::None: return false;
    }
    return false;
}

// The SDL functions, the decoders started; null when SDL cannot be loaded.
const SdlFunctions* InitDecoders() {
    const SdlFunctions* sdl = Sdl();
    static std::once_flag once;
    if (sdl) std::call_once(once, [sdl] { sdl->IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
    return sdl;
}

// An SDL_RWops over bytes in memory whose reads fail once `cancel` is set, which ends the decoder
// that reads through it (both libpng and libjpeg give up on a failed read).
struct CancellableReader {
    std::span<const uint8_t> bytes;
    const std::atomic<bool>* cancel = nullptr;
    size_t position = 0;

    static CancellableReader& Of(SDL_RWops* rw) { return *static_cast<CancellableReader*>(rw->hidden.unknown.data1); }
    static Sint64 Size(SDL_RWops* rw) { return static_cast<Sint64>(Of(rw).bytes.size()); }
    static Sint64 Seek(SDL_RWops* rw, Sint64 offset, int whence) {
        CancellableReader& r = Of(rw);
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? Sint64(r.position)
                                                    : Sint64(r.bytes.size());
        const Sint64 target = base + offset;
        if (target < 0 || target > Sint64(r.bytes.size())) return -1;
        r.position = static_cast<size_t>(target);
        return target;
    }
    static size_t Read(SDL_RWops* rw, void* out, size_t size, size_t count) {
        CancellableReader& r = Of(rw);
        if (size == 0 || (r.cancel && r.cancel->load(std::memory_order_relaxed))) return 0;
        const size_t whole = std::min(count, (r.bytes.size() - r.position) / size);
        std::memcpy(out, r.bytes.data() + r.position, whole * size);
        r.position += whole * size;
        return whole;
    }
    static size_t Write(SDL_RWops*, const void*, size_t, size_t) { return 0; }
    static int Close(SDL_RWops* rw) {
        Sdl()->SDL_FreeRW(rw);
        return 0;
    }
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { Sdl()->SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// An SDL_RWops that appends what it is given to a byte vector (SDL has no growing memory stream).
struct MemoryWriter {
    std::vector<uint8_t>* out;
    size_t position = 0;

    static MemoryWriter& Of(SDL_RWops* rw) { return *static_cast<MemoryWriter*>(rw->hidden.unknown.data1); }
    static Sint64 Size(SDL_RWops* rw) { return static_cast<Sint64>(Of(rw).out->size()); }
    static Sint64 Seek(SDL_RWops* rw, Sint64 offset, int whence) {
        MemoryWriter& w = Of(rw);
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? Sint64(w.position)
                                                    : Sint64(w.out->size());
        const Sint64 target = base + offset;
        if (target < 0) return -1;
        w.position = static_cast<size_t>(target);
        return target;
    }
    static size_t Read(SDL_RWops*, void*, size_t, size_t) { return 0; }
    static size_t Write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
        MemoryWriter& w = Of(rw);
        const size_t n = size * count;
        if (w.position + n > w.out->size()) w.out->resize(w.position + n);
        std::memcpy(w.out->data() + w.position, data, n);
        w.position += n;
        return count;
    }
    static int Close(SDL_RWops* rw) {
        Sdl()->SDL_FreeRW(rw);
        return 0;
    }
};

}  // namespace

bool LooksLikePicture(std::span<const uint8_t> bytes) { return Sniff(bytes) != Format::None; }

std::string PictureShapeProblem(std::span<const uint8_t> bytes, const PictureLimits& limits) {
    Header header;
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return "larger than a picture may be";
    if (!ReadHeader(bytes, header)) return Sniff(bytes) == Format::None ? "not a PNG or JPEG" : "no picture header";
    if (!WithinLimits(header.width, header.height, limits))
        return (header.format == Format::Png ? "PNG is " : "JPEG is ") +
               PastLimits(header.width, header.height, limits);
    if (header.format == Format::Png) return PngProblem(bytes, limits);
    const int64_t blocks = ((header.width + 7) / 8) * ((header.height + 7) / 8);
    if (static_cast<int64_t>(bytes.size()) * 8 < blocks * kMinJpegBitsPerBlock)
        return "JPEG data is too short for its size";
    return {};
}

std::optional<Picture> DecodePicture(std::span<const uint8_t> bytes, const PictureLimits& limits,
                                     const std::atomic<bool>* cancel) {
    Header header;
    if (!PictureShapeProblem(bytes, limits).empty() || !ReadHeader(bytes, header)) return std::nullopt;

    const SdlFunctions* sdl = InitDecoders();
    if (!sdl) return std::nullopt;
    CancellableReader reader{bytes, cancel};
    SDL_RWops* rw = sdl->SDL_AllocRW();
    if (!rw) return std::nullopt;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = &CancellableReader::Size;
    rw->seek = &CancellableReader::Seek;
    rw->read = &CancellableReader::Read;
    rw->write = &CancellableReader::Write;
    rw->close = &CancellableReader::Close;
    rw->hidden.unknown.data1 = &reader;
    SurfacePtr decoded(header.format == Format::Png ? sdl->IMG_LoadPNG_RW(rw) : sdl->IMG_LoadJPG_RW(rw));
    sdl->SDL_RWclose(rw);
    if (!decoded || !WithinLimits(decoded->w, decoded->h, limits)) return std::nullopt;
    if (cancel && cancel->load()) return std::nullopt;

    SurfacePtr rgba(sdl->SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return std::nullopt;

    Picture image;
    image.width = rgba->w;
    image.height = rgba->h;
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    image.rgba.resize(rowBytes * static_cast<size_t>(image.height));
    if (sdl->SDL_LockSurface(rgba.get()) != 0) return std::nullopt;
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(image.rgba.data() + rowBytes * static_cast<size_t>(y),
                    pixels + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y), rowBytes);
    sdl->SDL_UnlockSurface(rgba.get());
    return image;
}

std::vector<uint8_t> EncodePng(const Picture& image) {
    std::vector<uint8_t> out;
    if (image.Empty() || !WithinLimits(image.width, image.height, kAtlasPictureLimits) ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        return out;

    const SdlFunctions* sdl = InitDecoders();
    if (!sdl) return out;
    // SDL only reads the pixels while saving; the surface does not outlive this call.
    SurfacePtr surface(sdl->SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                               image.height, 32, image.width * 4,
                                                               SDL_PIXELFORMAT_RGBA32));
    if (!surface) return out;

    MemoryWriter writer{&out};
    SDL_RWops* rw = sdl->SDL_AllocRW();
    if (!rw) return out;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = &MemoryWriter::Size;
    rw->seek = &MemoryWriter::Seek;
    rw->read = &MemoryWriter::Read;
    rw->write = &MemoryWriter::Write;
    rw->close = &MemoryWriter::Close;
    rw->hidden.unknown.data1 = &writer;
    if (sdl->IMG_SavePNG_RW(surface.get(), rw, 1) != 0) out.clear();
    return out;
}

bool SavePng(const Picture& image, const std::filesystem::path& file) {
    const std::vector<uint8_t> png = EncodePng(image);
    return !png.empty() && DataFolder::WriteFileAtomically(file, png);
}

std::optional<Picture> LoadPictureFile(const std::filesystem::path& file, const PictureLimits& limits) {
    // A cached picture came from a download, so a file larger than any download is no picture.
    std::string bytes;
    if (ReadInputFile(file, kMaxPictureFileBytes, bytes) != InputFileStatus::Ok) return std::nullopt;
    return DecodePicture(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), limits);
}

std::optional<Picture> DecodeAtlasPicture(std::span<const uint8_t> bytes, std::string& problem) {
    problem = PictureShapeProblem(bytes, kAtlasPictureLimits);
    if (!problem.empty()) return std::nullopt;
    auto picture = DecodePicture(bytes, kAtlasPictureLimits);
    if (!picture) problem = "the picture cannot be decoded";
    return picture;
}

}  // namespace platform
