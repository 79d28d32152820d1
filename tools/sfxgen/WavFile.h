// WavFile: 16-bit mono PCM in the RIFF/WAVE container, the only sound format the game ships.
//
// Guarantees: Encode writes the canonical 44-byte header and little-endian samples; Decode
// accepts exactly what the game can play from us (PCM, one channel, 16 bits), skips chunks it
// does not need ("LIST" and the like), and throws std::runtime_error naming the fault for
// anything else, including a data chunk cut short.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace sfxgen {

struct PcmSound {
    int sampleRate = 22050;
    std::vector<std::int16_t> samples;

    double Seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
    friend bool operator==(const PcmSound&, const PcmSound&) = default;
};

class WavFile {
public:
    // The bytes of a .wav file holding `sound`.
    static std::vector<std::uint8_t> Encode(const PcmSound& sound);
    // The sound held by the bytes of a .wav file.
    static PcmSound Decode(const std::vector<std::uint8_t>& bytes);

    // Writes `sound` to `path`, creating the folder when needed.
    static void Save(const PcmSound& sound, const std::filesystem::path& path);
    // Reads the .wav file at `path`.
    static PcmSound Load(const std::filesystem::path& path);
};

}  // namespace sfxgen
