// The typed face of the preference store: ints and floats are kept as four little-endian bytes,
// strings as their bytes. Shared by every back-end (SQLite on the desktop, the browser's
// storage), which only read and write a key's kind and bytes.
#include <cstdint>

#include "platform/Compat.h"
#include "platform/Prefs.h"

namespace platform {
namespace {

uint32_t LoadLittleEndian32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void StoreLittleEndian32(uint32_t v, unsigned char* p) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace

int Prefs::GetInt(std::string_view key, int def) {
    std::string bytes;
    if (!ReadValue(key, Kind::Int, bytes) || bytes.size() != 4) return def;
    return static_cast<int>(LoadLittleEndian32(reinterpret_cast<const unsigned char*>(bytes.data())));
}

float Prefs::GetFloat(std::string_view key, float def) {
    std::string bytes;
    if (!ReadValue(key, Kind::Float, bytes) || bytes.size() != 4) return def;
    return compat::BitCast<float>(LoadLittleEndian32(reinterpret_cast<const unsigned char*>(bytes.data())));
}

std::string Prefs::GetString(std::string_view key, std::string_view def) {
    std::string bytes;
    if (!ReadValue(key, Kind::String, bytes)) return std::string(def);
    return bytes;
}

void Prefs::SetInt(std::string_view key, int value) {
    unsigned char bytes[4];
    StoreLittleEndian32(static_cast<uint32_t>(value), bytes);
    WriteValue(key, Kind::Int, bytes, sizeof bytes);
}

void Prefs::SetFloat(std::string_view key, float value) {
    unsigned char bytes[4];
    StoreLittleEndian32(compat::BitCast<uint32_t>(value), bytes);
    WriteValue(key, Kind::Float, bytes, sizeof bytes);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    WriteValue(key, Kind::String, value.data(), value.size());
}

}  // namespace platform
