// StageFault: one broken rule found in a stage, with a line of text a map author can act on.
//
// Guarantees: every fault names its kind (tests match on the kind, people read the text); the
// text is a single line without the file name, which the caller puts in front.
// Assumes: nothing.
#pragma once

#include <string>
#include <vector>

namespace stagerules {

enum class FaultKind {
    Unreadable,      // not JSON, or not a JSON object
    BadHeader,       // a map-level key is missing or has the wrong value
    MissingLayer,    // "Terrain", "Tree" or "RockProtect" is absent
    BadLayer,        // a layer's keys or "data" array are malformed, or the layer appears twice
    UnknownValue,    // a tile value the layer does not allow
    BrokenGroup,     // a 2 x 2 group off the even grid or incomplete, or a brick quarter misplaced
    FrameNotEmpty,   // something on the frame rows or columns
    CastleNotEmpty,  // terrain or trees on the castle's own cells
    CastleWall,      // a wall cell without its brick, or with a tree over it
    RingMismatch,    // "RockProtect" is not exactly the eight ring groups
    SpawnBlocked,    // a blocking tile or a tree in a start or spawn area
    NoPath,          // a tank cannot drive from its start to where it must go
    DuplicateStage,  // two stages of a folder hold the same layers
    MissingStage,    // a stage number of the expected range has no file
};

// Short name of a kind, as used in test output ("SpawnBlocked").
const char* FaultKindName(FaultKind kind);

struct StageFault {
    FaultKind Kind;
    std::string Text;
    // The cell the fault points at (the first one breaking the rule), where it has one: the editor
    // marks it on the map. -1 for faults of the whole file.
    int Row = -1;
    int Col = -1;
};

using StageFaults = std::vector<StageFault>;

// True when at least one fault of `kind` is in the list.
bool HasFault(const StageFaults& faults, FaultKind kind);

}  // namespace stagerules
