// Fuzzes the promotion catalogue document as the remote configuration may deliver it. Nothing may
// crash, hang or leak; every record read names its picture files only inside the picture folders,
// and reading the same text twice gives the same records.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "promotion/PromotionCatalogue.h"
#include "promotion/PromotionWeb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto records = promotion::ParseCatalogue(text);
    for (const auto& r : records) {
        const auto file = promotion::PictureFileName("Apps", r.id);
        if (file && (file->find("..") == 0 || file->find("/..") != std::string::npos ||
                     file->find('/', 5) != std::string::npos))
            __builtin_trap();
    }
    if (promotion::ParseCatalogue(text) != records) __builtin_trap();
    return 0;
}
