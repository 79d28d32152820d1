/*
 * Turns a stage into a compact text code and back. Write validates the map, packs each 2 x 2 group
 * into a byte, joins equal neighbours into runs and hands the bytes to Seal, which adds the
 * checksum, the base64 text and the prefix. Read undoes these steps in reverse, refusing at the
 * first check that fails, and builds the stage in a local map that is validated before the
 * caller's map is touched. GroupByte and PutGroup are a pair and must agree on every bit.
 */
#include "battle/StageCode.h"

#include <array>
#include <cstdint>
#include <vector>

#include "battle/StageValidator.h"

namespace stagerules {

namespace {

constexpr int kGroups = MapSize / 2;
constexpr int kGroupCount = kGroups * kGroups;
constexpr std::uint8_t kBrickBits = 0x0f;
constexpr int kLargeShift = 4;
constexpr std::uint8_t kLargeBits = 0x30;
constexpr std::uint8_t kTreeBit = 0x40;
constexpr std::uint8_t kUnusedBits = 0x80;
constexpr std::size_t kChecksumSize = 4;

// The position in this array is the two-bit value stored in a group's byte, so reordering it would
// change the meaning of existing codes. Entry 0 stands for no whole group.
constexpr std::array<int, 4> kLargeBases{0, kSteelBase, kWaterBase, kStillWaterBase};

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // Subtracting the low bit from 0 gives a mask of all ones or all zeros, so the polynomial
        // is applied only when the bit shifted out is 1.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string Base64(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (std::uint8_t byte : bytes) {
        buffer = (buffer << 8) | byte;
        bits += 8;
        // At most 4 bits wait between bytes, so older bits shifted out at the top of the buffer
        // have already been written.
        while (bits >= 6) {
            bits -= 6;
            out += kAlphabet[(buffer >> bits) & 0x3f];
        }
    }
    // Pads the last digit with zero bits and adds no '=' signs. The single byte 0x01 becomes
    // digits 0 and 16, which is "AQ".
    if (bits > 0) out += kAlphabet[(buffer << (6 - bits)) & 0x3f];
    return out;
}

bool FromBase64(std::string_view text, std::vector<std::uint8_t>& bytes) {
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char ch : text) {
        const std::size_t digit = kAlphabet.find(ch);
        if (digit == std::string_view::npos) return false;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xff));
        }
    }
    // Left-over bits are padding: Write leaves them zero, and a code of one more character than a
    // whole byte needs is no code.
    return bits < 6 && (buffer & ((1u << bits) - 1)) == 0;
}

// Bricks are read per quarter, but a whole group and its trees are judged by the top-left cell
// alone, so the map must already have passed the validator. Bricks at top-left and bottom-right
// give 0x09; trees over them make it 0x49.
std::uint8_t GroupByte(const StageMap& map, int groupRow, int groupCol) {
    const int row = groupRow * 2;
    const int col = groupCol * 2;
    std::uint8_t byte = 0;
    for (int quarter = 0; quarter < 4; ++quarter)
        if (map.Terrain(row + quarter / 2, col + quarter % 2) == TileKind::Brick) byte |= 1u << quarter;
    const int anchor = map.At(StageLayer::Terrain, row, col);
    for (std::size_t large = 1; large < kLargeBases.size(); ++large)
        if (anchor == kLargeBases[large]) byte |= static_cast<std::uint8_t>(large << kLargeShift);
    if (map.HasTree(row, col)) byte |= kTreeBit;
    return byte;
}

// Only sets what the byte names and clears nothing, so the terrain must be empty beforehand.
void PutGroup(StageMap& map, int groupRow, int groupCol, std::uint8_t byte) {
    const int row = groupRow * 2;
    const int col = groupCol * 2;
    const int large = (byte & kLargeBits) >> kLargeShift;
    if (large != 0) map.SetGroup(StageLayer::Terrain, row, col, kLargeBases[large]);
    for (int quarter = 0; quarter < 4; ++quarter)
        if (byte & (1u << quarter)) map.SetBrick(row + quarter / 2, col + quarter % 2);
    if (byte & kTreeBit) map.SetGroup(StageLayer::Tree, row, col, kTreeBase);
}

}  // namespace

std::optional<std::string> StageCode::Write(const StageMap& map) {
    if (!StageValidator::Passes(map)) return std::nullopt;
    std::vector<std::uint8_t> payload{static_cast<std::uint8_t>(kVersion)};
    for (int index = 0; index < kGroupCount;) {
        const std::uint8_t byte = GroupByte(map, index / kGroups, index % kGroups);
        int run = 1;
        // Runs go on across row ends and stop at 255 to fit the count byte. If all 784 groups of a
        // 56 x 56 map were equal, they would take runs of 255, 255, 255 and 19.
        while (run < 255 && index + run < kGroupCount &&
               GroupByte(map, (index + run) / kGroups, (index + run) % kGroups) == byte)
            ++run;
        payload.push_back(byte);
        payload.push_back(static_cast<std::uint8_t>(run));
        index += run;
    }
    return Seal(payload);
}

std::string StageCode::Seal(const std::vector<std::uint8_t>& payload) {
    std::vector<std::uint8_t> sealed = payload;
    const std::uint32_t crc = Crc32(payload.data(), payload.size());
    // The checksum goes out highest byte first, the order in which Read puts it together again.
    for (int shift = 24; shift >= 0; shift -= 8) sealed.push_back(static_cast<std::uint8_t>(crc >> shift));
    return std::string(kPrefix) + Base64(sealed);
}

CodeError StageCode::Read(std::string_view code, StageMap& map) {
    constexpr std::string_view kSpace = " \t\r\n";
    const std::size_t first = code.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return CodeError::NotACode;
    code = code.substr(first, code.find_last_not_of(kSpace) - first + 1);
    // Tested before the reserve and the decoding, so the length of the input bounds the memory
    // used.
    if (code.size() > kMaxCodeLength) return CodeError::TooLong;
    if (code.substr(0, kPrefix.size()) != kPrefix) return CodeError::NotACode;
    std::vector<std::uint8_t> payload;
    payload.reserve(code.size());
    if (!FromBase64(code.substr(kPrefix.size()), payload)) return CodeError::NotACode;
    // The version byte and the checksum must at least be there; otherwise the subtraction below
    // would wrap around.
    if (payload.size() < 1 + kChecksumSize) return CodeError::Damaged;
    const std::size_t body = payload.size() - kChecksumSize;
    std::uint32_t stored = 0;
    for (std::size_t i = body; i < payload.size(); ++i) stored = (stored << 8) | payload[i];
    if (Crc32(payload.data(), body) != stored) return CodeError::Damaged;
    // Comes after the checksum, so a mistyped version byte is reported as Damaged and not as
    // OtherVersion.
    if (payload[0] != kVersion) return CodeError::OtherVersion;
    if ((body - 1) % 2 != 0) return CodeError::BadCells;

    StageMap read = BareStage();
    // The ring is not stored; the terrain of every group is.
    read.Layer(StageLayer::Terrain).fill(0);
    int index = 0;
    for (std::size_t at = 1; at < body; at += 2) {
        const std::uint8_t byte = payload[at];
        const int run = payload[at + 1];
        // Compared with the groups still free before anything is written, so PutGroup never gets
        // an index outside the grid. A zero count is refused as well.
        if (run == 0 || run > kGroupCount - index) return CodeError::BadCells;
        // A whole group of steel or water has no bricks in it.
        if ((byte & kUnusedBits) || ((byte & kLargeBits) && (byte & kBrickBits))) return CodeError::BadCells;
        for (int i = 0; i < run; ++i, ++index) PutGroup(read, index / kGroups, index % kGroups, byte);
    }
    // Runs that end early are refused too: the grid must be filled exactly.
    if (index != kGroupCount) return CodeError::BadCells;
    if (!StageValidator::Passes(read)) return CodeError::BadStage;
    map = read;
    return CodeError::None;
}

const char* StageCode::ErrorName(CodeError error) {
    switch (error) {
        case CodeError::None: return "none";
        case CodeError::TooLong: return "too long";
        case CodeError::NotACode: return "not a stage code";
        case CodeError::Damaged: return "checksum does not match";
        case CodeError::OtherVersion: return "another version";
        case CodeError::BadCells: return "cells out of range";
        case CodeError::BadStage: return "the stage has problems";
    }
    return "?";
}

}  // namespace stagerules
