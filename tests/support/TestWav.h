// Writes small WAV files for the audio tests, so no sound file has to be shipped for them.
//
// Guarantees: a mono 16-bit PCM file of exactly `samples` samples at `rate`, so its length is
// samples / rate seconds; with `extraChunk` an unrelated chunk stands between the format and the
// data, as many editors write one, to show readers skip what they do not know.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace testing_support {

inline void WriteTestWav(const std::filesystem::path& path, int rate, int samples, bool extraChunk = false) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t data = static_cast<uint32_t>(samples) * 2;
    const uint32_t extra = extraChunk ? 12 : 0;
    out.write("RIFF", 4);
    u32(36 + extra + data);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    if (extraChunk) {
        out.write("LIST", 4);
        u32(4);
        out.write("INFO", 4);
    }
    out.write("data", 4);
    u32(data);
    for (int i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i % 50) * 400));
}

}  // namespace testing_support
