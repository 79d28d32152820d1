/*
 * Gives each fault kind its printable name and tells whether a list of faults holds a given kind.
 */
#include "battle/StageFault.h"

#include <algorithm>

namespace stagerules {

// The names are string literals, so the caller may keep the pointer and must not free it. A new
// kind needs its own case here.
const char* FaultKindName(FaultKind kind) {
    switch (kind) {
        case FaultKind::Unreadable: return "Unreadable";
        case FaultKind::BadHeader: return "BadHeader";
        case FaultKind::MissingLayer: return "MissingLayer";
        case FaultKind::BadLayer: return "BadLayer";
        case FaultKind::UnknownValue: return "UnknownValue";
        case FaultKind::BrokenGroup: return "BrokenGroup";
        case FaultKind::FrameNotEmpty: return "FrameNotEmpty";
        case FaultKind::CastleNotEmpty: return "CastleNotEmpty";
        case FaultKind::CastleWall: return "CastleWall";
        case FaultKind::RingMismatch: return "RingMismatch";
        case FaultKind::SpawnBlocked: return "SpawnBlocked";
        case FaultKind::NoPath: return "NoPath";
        case FaultKind::DuplicateStage: return "DuplicateStage";
        case FaultKind::MissingStage: return "MissingStage";
    }
    // Reached only by a value with no case above.
    return "?";
}

// Stops at the first match, and an empty list gives false.
bool HasFault(const StageFaults& faults, FaultKind kind) {
    return std::any_of(faults.begin(), faults.end(), [kind](const StageFault& fault) { return fault.Kind == kind; });
}

}  // namespace stagerules
