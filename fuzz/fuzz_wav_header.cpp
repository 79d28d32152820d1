// The game's sounds are files beside it: the WAV header reader never crashes or loops on any
// bytes, and a length it answers is a finite number of seconds, not negative.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/audio/WavFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const auto seconds = platform::WavDurationSeconds(in);
    if (seconds && (!std::isfinite(*seconds) || *seconds < 0)) __builtin_trap();
    return 0;
}
