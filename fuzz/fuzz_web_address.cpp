// Web addresses come from downloaded lists (promotion, remote values) and go to the web client
// and to the system's opener: the checks never crash, an address handed to the opener holds no
// control character or space, and a web address the opener takes is one the client fetches.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Http.h"
#include "platform/services/DesktopOsBridge.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view url(reinterpret_cast<const char*>(data), size);
    const bool fetched = platform::IsWebAddress(url);
    const bool openable = platform::DesktopOsBridge::IsOpenableUrl(url);
    if (openable) {
        for (char c : url)
            if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) __builtin_trap();
        if (url.empty() || url[0] == '-') __builtin_trap();
        const bool market = url.size() > 7 && (url.substr(0, 7) == "market:" || url.substr(0, 7) == "MARKET:");
        if (!market && !fetched && url.find(':') != std::string_view::npos &&
            (url.substr(0, 4) == "http" || url.substr(0, 4) == "HTTP"))
            __builtin_trap();
    }
    return 0;
}
