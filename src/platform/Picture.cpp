// Picture on SDL2_image: PNG and JPEG decoding from memory, PNG encoding into memory.
//
// Guarantees: the picture's size is read from the PNG IHDR chunk or the JPEG frame header and
// checked against the limits before the decoder runs; the decoder is never asked to guess a
// format, so none of SDL2_image's other loaders (BMP, TGA, XCF, ...) ever see downloaded bytes.
// Every SDL object is released on every path.
// Assumes: IMG_Init is safe to call once from any thread before the first decode (done through
// std::call_once); SDL's pixel conversion needs no SDL_Init.
#include "platform/Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/DataFolder.h"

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

bool WithinLimits(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

void InitDecoders() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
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
        SDL_FreeRW(rw);
        return 0;
    }
};

}  // namespace

bool LooksLikePicture(std::span<const uint8_t> bytes) { return Sniff(bytes) != Format::None; }

std::optional<Picture> DecodePicture(std::span<const uint8_t> bytes) {
    Header header;
    if (bytes.size() > static_cast<size_t>(INT_MAX) || !ReadHeader(bytes, header)) return std::nullopt;
    if (!WithinLimits(header.width, header.height)) return std::nullopt;

    InitDecoders();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return std::nullopt;
    SurfacePtr decoded(header.format == Format::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw));
    SDL_RWclose(rw);
    if (!decoded || !WithinLimits(decoded->w, decoded->h)) return std::nullopt;

    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return std::nullopt;

    Picture image;
    image.width = rgba->w;
    image.height = rgba->h;
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    image.rgba.resize(rowBytes * static_cast<size_t>(image.height));
    if (SDL_LockSurface(rgba.get()) != 0) return std::nullopt;
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(image.rgba.data() + rowBytes * static_cast<size_t>(y),
                    pixels + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y), rowBytes);
    SDL_UnlockSurface(rgba.get());
    return image;
}

std::vector<uint8_t> EncodePng(const Picture& image) {
    std::vector<uint8_t> out;
    if (image.Empty() || !WithinLimits(image.width, image.height) ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        return out;

    InitDecoders();
    // SDL only reads the pixels while saving; the surface does not outlive this call.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                          image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return out;

    MemoryWriter writer{&out};
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return out;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = &MemoryWriter::Size;
    rw->seek = &MemoryWriter::Seek;
    rw->read = &MemoryWriter::Read;
    rw->write = &MemoryWriter::Write;
    rw->close = &MemoryWriter::Close;
    rw->hidden.unknown.data1 = &writer;
    if (IMG_SavePNG_RW(surface.get(), rw, 1) != 0) out.clear();
    return out;
}

bool SavePng(const Picture& image, const std::filesystem::path& file) {
    const std::vector<uint8_t> png = EncodePng(image);
    return !png.empty() && DataFolder::WriteFileAtomically(file, png);
}

std::optional<Picture> LoadPictureFile(const std::filesystem::path& file) {
    const auto bytes = DataFolder::ReadWholeFile(file);
    if (!bytes) return std::nullopt;
    return DecodePicture(*bytes);
}

}  // namespace platform
