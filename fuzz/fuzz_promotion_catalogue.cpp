// The promotion catalogue arrives from the remote configuration (or its cache in the settings):
// any bytes give a list of apps (perhaps empty) and never a throw or a crash; reading is pure
// (the same bytes give the same list), and the ids and addresses the list hands to the picture
// cache and the web client pass their checks only when safe.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "promotion/PromotionCatalogue.h"
#include "promotion/PromotionWeb.h"

namespace {

void CheckSafeId(std::string_view id) {
    if (!promotion::IsSafePictureId(id)) return;
    if (id.empty() || id.size() > 64 || id[0] == '.') __builtin_trap();
    for (char c : id)
        if (c == '/' || c == '\\' || c == '\0' || static_cast<unsigned char>(c) <= 0x20) __builtin_trap();
}

void CheckWebAddress(std::string_view url) {
    if (!promotion::IsWebAddress(url)) return;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view document(reinterpret_cast<const char*>(data), size);
    const auto apps = promotion::ParseCatalogue(document);
    if (apps != promotion::ParseCatalogue(document)) __builtin_trap();
    for (const auto& app : apps) {
        CheckSafeId(app.id);
        // The panels' picture files stay one plain name inside their folder.
        if (auto file = promotion::PictureFileName("Apps", app.id);
            file &&
            (file->rfind("Apps/", 0) != 0 || file->find('/', 5) != std::string::npos || file->find("..", 5) == 5))
            __builtin_trap();
        CheckWebAddress(app.link);
        CheckWebAddress(app.image);
        CheckWebAddress(app.fullImage);
    }
    CheckSafeId(document);
    CheckWebAddress(document);
    return 0;
}
