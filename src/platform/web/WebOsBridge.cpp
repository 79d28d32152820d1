// The OS bridge in a browser, behind the desktop bridge's header (the app names one bridge):
// addresses open in a new tab, reachability is the browser's own idea of being online.
//
// Guarantees: as on the desktop, only http and https addresses without spaces or control
// characters are opened; the new tab gets no handle back to the game's page (noopener). A page
// cannot leave by itself: Quit is recorded and the app's loop ends its frames.
#include <emscripten.h>

#include <cctype>

#include "platform/Log.h"
#include "platform/services/DesktopOsBridge.h"

namespace platform {
namespace {

// clang-format off
EM_JS(int, ironmoor_open_tab, (const char* url), {
    try { return window.open(UTF8ToString(url), "_blank", "noopener,noreferrer") !== undefined ? 1 : 0; }
    catch (e) { return 0; }
});
EM_JS(int, ironmoor_online, (), { return typeof navigator === "undefined" || navigator.onLine ? 1 : 0; });
// clang-format on

bool StartsWithScheme(std::string_view url, std::string_view scheme) {
    if (url.size() <= scheme.size() + 3) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return url.substr(scheme.size(), 3) == "://" && url[scheme.size() + 3] != '/';
}

}  // namespace

DesktopOsBridge::DesktopOsBridge(std::string packageIdentifier, std::string opener)
    : _packageIdentifier(std::move(packageIdentifier)), _opener(std::move(opener)) {}

DesktopOsBridge::~DesktopOsBridge() = default;

bool DesktopOsBridge::IsOpenableUrl(std::string_view url) {
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return StartsWithScheme(url, "http") || StartsWithScheme(url, "https");
}

bool DesktopOsBridge::OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        LogWarning("Refused to open the address " + url);
        return false;
    }
    // A browser may block the tab (no gesture behind it); it does not say so to noopener calls.
    ironmoor_open_tab(url.c_str());
    return true;
}

void DesktopOsBridge::ReapFinished() {}

void DesktopOsBridge::WaitForOpeners() {}

void DesktopOsBridge::SetScreenSleep(bool allowed) { _screenSleepAllowed = allowed; }

bool DesktopOsBridge::IsNetworkReachable() const { return ironmoor_online() != 0; }

// No share sheet a page may open without a gesture: the text goes nowhere.
void DesktopOsBridge::Share(const std::string&, const std::string&) {}

}  // namespace platform
