// Bytes are assembled and read one by one in little-endian order, so the files are the same
// whatever the host's byte order.

#include "sfxgen/WavFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace sfxgen {

namespace {

// The low byte goes out first whatever the host's order: 22050 (0x5622) becomes 22 56 00 00.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// Reads in[at] to in[at + 3] unchecked, so the caller must have tested the length. Each byte is
// widened to unsigned before its shift, since a high byte shifted by 24 as a signed int could
// reach the sign bit.
std::uint32_t GetU32(const std::vector<std::uint8_t>& in, std::size_t at) {
    return std::uint32_t(in[at]) | std::uint32_t(in[at + 1]) << 8 | std::uint32_t(in[at + 2]) << 16 |
           std::uint32_t(in[at + 3]) << 24;
}

std::uint16_t GetU16(const std::vector<std::uint8_t>& in, std::size_t at) {
    return static_cast<std::uint16_t>(in[at] | in[at + 1] << 8);
}

bool TagIs(const std::vector<std::uint8_t>& in, std::size_t at, const char* tag) {
    return std::equal(tag, tag + 4, in.begin() + static_cast<std::ptrdiff_t>(at));
}

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error("wav: " + what); }

}  // namespace

std::vector<std::uint8_t> WavFile::Encode(const PcmSound& sound) {
    const auto dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes. Three samples
    // give 6 data bytes, 42 here and a 50-byte file.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, static_cast<std::uint32_t>(sound.sampleRate));
    // Bytes per second, two per mono sample: 22050 gives 44100.
    PutU32(out, static_cast<std::uint32_t>(sound.sampleRate) * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    // The unsigned cast keeps the bit pattern, so -2 is stored as FE FF.
    for (std::int16_t sample : sound.samples) PutU16(out, static_cast<std::uint16_t>(sample));
    return out;
}

PcmSound WavFile::Decode(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 12 || !TagIs(bytes, 0, "RIFF") || !TagIs(bytes, 8, "WAVE")) Fail("not a RIFF/WAVE file");
    PcmSound sound;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = GetU32(bytes, at + 4);
        const std::size_t body = at + 8;
        // The loop condition keeps body within the file, so this subtraction cannot wrap, whereas
        // adding an untrusted size to body could where size_t is 32 bits.
        if (size > bytes.size() - body) Fail("chunk runs past the end of the file");
        if (TagIs(bytes, at, "fmt ")) {
            if (size < 16) Fail("format chunk too short");
            if (GetU16(bytes, body) != 1) Fail("not PCM");
            if (GetU16(bytes, body + 2) != 1) Fail("not mono");
            if (GetU16(bytes, body + 14) != 16) Fail("not 16-bit");
            sound.sampleRate = static_cast<int>(GetU32(bytes, body + 4));
            // A stored rate of 2^31 or more turns negative in the cast and is refused here along
            // with zero.
            if (sound.sampleRate <= 0) Fail("bad sample rate");
            haveFormat = true;
        } else if (TagIs(bytes, at, "data")) {
            if (!haveFormat) Fail("data before format");
            // An odd last byte is dropped: 7 bytes give 3 samples. A size of zero gives an empty
            // sound.
            sound.samples.resize(size / 2);
            for (std::size_t i = 0; i < sound.samples.size(); ++i)
                sound.samples[i] = static_cast<std::int16_t>(GetU16(bytes, body + 2 * i));
            return sound;
        }
        // Chunks start on even offsets, so an odd body has a pad byte: a 5-byte chunk at 12 has
        // its body at 20 and the next chunk at 26.
        at = body + size + (size % 2);
    }
    Fail(haveFormat ? "no data chunk" : "no format chunk");
}

void WavFile::Save(const PcmSound& sound, const std::filesystem::path& path) {
    // A bare file name has no parent, and there is no folder to create.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    const std::vector<std::uint8_t> bytes = Encode(sound);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also ends up here, because writing to an unopened stream leaves it in a failed
    // state.
    if (!out) Fail(path.string() + ": cannot be written");
}

PcmSound WavFile::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(path.string() + ": cannot be read");
    // Stream-buffer iterators keep whitespace bytes, and the extra parentheses stop this line from
    // declaring a function.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes);
}

}  // namespace sfxgen
