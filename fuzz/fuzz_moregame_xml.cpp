// Fuzzes the two-item more-games list (XML) as the maker's service may deliver it: never a crash,
// a hang or a leak, at most two entries, and the same entries for the same text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "promotion/MoreGameList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto entries = promotion::ReadMoreGameXml(text, 2);
    if (entries.size() > 2) __builtin_trap();
    if (promotion::ReadMoreGameXml(text, 2) != entries) __builtin_trap();
    // Fewer asked for is a prefix of more asked for: filling stops, it never skips.
    const auto one = promotion::ReadMoreGameXml(text, 1);
    if (one.size() > 1 || (!one.empty() && (entries.empty() || one[0] != entries[0]))) __builtin_trap();
    return 0;
}
