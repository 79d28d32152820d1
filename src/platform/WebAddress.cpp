// The one test of "may this address be fetched or opened": http or https, in any letter case.
// The desktop and browser web clients both refuse everything else with it.
#include <cctype>
#include <string_view>

#include "platform/Http.h"

namespace platform {

bool IsWebAddress(std::string_view url) {
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

}  // namespace platform
