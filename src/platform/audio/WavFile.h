// WavFile: what the game needs to know of a WAV file without decoding it — its length.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

namespace platform {

// Seconds of sound in a PCM WAV file (from its "fmt " and "data" chunks), or nullopt when the
// file is missing or not a WAV file.
std::optional<float> WavDurationSeconds(const std::filesystem::path& path);
// The same for the bytes of a WAV file (of which only the headers are read).
std::optional<float> WavDurationSeconds(std::istream& in);

}  // namespace platform
