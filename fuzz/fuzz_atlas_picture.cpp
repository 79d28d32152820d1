// Fuzzes the art atlas's picture path with arbitrary bytes, as a hand-edited or damaged
// assets/art/atlas.png may hold them. Nothing may crash or allocate past the atlas's limits; a
// refusal says why, and a decoded picture is consistent and within the limits.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string problem;
    const auto image = platform::DecodeAtlasPicture({data, size}, problem);
    if (!image) {
        if (problem.empty()) __builtin_trap();
        return 0;
    }
    const auto& limits = platform::kAtlasPictureLimits;
    if (!problem.empty() || image->width <= 0 || image->height <= 0 || image->width > limits.maxSide ||
        image->height > limits.maxSide || int64_t(image->width) * image->height > limits.maxPixels ||
        image->rgba.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4)
        __builtin_trap();
    return 0;
}
