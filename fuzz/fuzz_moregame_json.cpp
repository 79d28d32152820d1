// Fuzzes the three-picture more-games list (JSON) as the maker's service may deliver it: never a
// crash, a hang or a leak (deep nesting included); a readable list gives at most three entries,
// an unreadable one none; and the same text gives the same entries.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "promotion/MoreGameList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto list = promotion::ReadMoreGame2Json(text, 3);
    if (list.entries.size() > 3 || (!list.readable && !list.entries.empty())) __builtin_trap();
    const auto again = promotion::ReadMoreGame2Json(text, 3);
    if (again.entries != list.entries || again.readable != list.readable || again.declared != list.declared)
        __builtin_trap();
    return 0;
}
