// Fuzzes picture decoding with arbitrary bytes, as a download may deliver them. Nothing may crash
// or allocate beyond the size limits; a decoded picture is consistent and survives a PNG round
// trip unchanged.
#include <cstddef>
#include <cstdint>

#include "platform/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto image = platform::DecodePicture({data, size});
    if (!image) return 0;
    if (image->width <= 0 || image->height <= 0 ||
        image->rgba.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4)
        __builtin_trap();
    if (image->rgba.size() <= 64 * 64 * 4) {
        const auto again = platform::DecodePicture(platform::EncodePng(*image));
        if (!again || again->width != image->width || again->height != image->height || again->rgba != image->rgba)
            __builtin_trap();
    }
    return 0;
}
