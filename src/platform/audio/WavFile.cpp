/*
 * Works out a WAV file's length by walking its chunks: "fmt " gives the byte rate, and the size of
 * "data" divided by that rate gives the seconds. The path overload opens the file and hands its
 * stream to the other.
 */
#include "platform/audio/WavFile.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace platform {

namespace {
// The top byte is widened to unsigned first, as shifting it as an int could reach the sign bit.
uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
}  // namespace

std::optional<float> WavDurationSeconds(const std::filesystem::path& path) {
    std::error_code ec;
    // A pipe or a device named like a sound is not read (it might never end).
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return WavDurationSeconds(in);
}

std::optional<float> WavDurationSeconds(std::istream& in) {
    std::array<unsigned char, 12> riff{};
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size())) return std::nullopt;
    if (std::string_view(reinterpret_cast<char*>(riff.data()), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<char*>(riff.data()) + 8, 4) != "WAVE")
        return std::nullopt;
    uint32_t byteRate = 0;
    // At most 64 chunks are looked at, so a malformed file cannot prolong the walk.
    for (int guard = 0; guard < 64; ++guard) {
        std::array<unsigned char, 8> header{};
        if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
        std::string_view id(reinterpret_cast<char*>(header.data()), 4);
        uint32_t size = Le32(header.data() + 4);
        if (id == "fmt ") {
            std::array<unsigned char, 16> fmt{};
            if (size < fmt.size() || !in.read(reinterpret_cast<char*>(fmt.data()), fmt.size())) return std::nullopt;
            byteRate = Le32(fmt.data() + 8);
            // Skips the rest of the chunk and the pad byte after an odd size: 18 skips 2 bytes, 19
            // skips 4.
            in.seekg(size - fmt.size() + (size & 1), std::ios::cur);
        } else if (id == "data") {
            // Without an earlier "fmt " chunk there is no rate to divide by.
            if (byteRate == 0) return std::nullopt;
            // A header may claim more sound than follows; the length is what it claims.
            return static_cast<float>(static_cast<double>(size) / byteRate);
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return std::nullopt;
}

}  // namespace platform
