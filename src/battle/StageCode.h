// StageCode: a stage as a short text a player can paste to a friend ("IM1-" and URL-safe base64).
//
// Guarantees: Write gives the same code for the same stage; Read of a code Write made gives back
// the very map (its document is byte-identical). The code is untrusted input when read: a text
// longer than kMaxCodeLength, a wrong prefix or alphabet, a checksum that does not match, another
// version, a run that overflows the grid, a cell no editor paints or a stage the validator rejects
// all give no map and a reason, never a crash, and the reader never allocates more than a small
// multiple of the limit. The player sees one message for every reason (kBadCodeMessage).
// Format (version 1): one byte per 2 x 2 group of the grid, row by row (bits 0-3 the bricks of the
// group's quarters, top-left, top-right, bottom-left, bottom-right; bits 4-5 a whole group of
// steel, water or still water; bit 6 trees), run-length coded as (byte, count 1-255) pairs, behind
// the version byte and followed by the CRC-32 of everything before it. The castle ring is the
// same on every stage and is not stored.
// Assumes: Write is given a stage the validator passes (others have no code).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/StageMap.h"

namespace stagerules {

// Why a code was refused: for logs and tests; the player reads kBadCodeMessage.
enum class CodeError { None, TooLong, NotACode, Damaged, OtherVersion, BadCells, BadStage };

class StageCode {
public:
    static constexpr std::string_view kPrefix = "IM1-";
    static constexpr int kVersion = 1;
    // Far above the longest code a stage can have (about 2100 characters).
    static constexpr std::size_t kMaxCodeLength = 4096;
    static constexpr std::string_view kBadCodeMessage =
        "This is not a working stage code. Copy the whole code and try again.";

    // The stage's code, or nothing when the validator finds a problem in it.
    static std::optional<std::string> Write(const StageMap& map);
    // Reads a code (spaces and line breaks around it are ignored); fills `map` only on success.
    static CodeError Read(std::string_view code, StageMap& map);
    static const char* ErrorName(CodeError error);
    // A code around raw payload bytes (the version byte and the runs), with its checksum: Write's
    // last step, and how tests and fuzz seeds reach the checks behind the checksum.
    static std::string Seal(const std::vector<std::uint8_t>& payload);
};

}  // namespace stagerules
