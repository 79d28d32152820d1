// The one translation unit every game library holds, so that a library is never empty while
// its folders are still being filled.
namespace ironmoor {
const char* GameVersion() { return "0.1.0"; }
}  // namespace ironmoor
