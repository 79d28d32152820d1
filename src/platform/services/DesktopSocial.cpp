/*
 * Completes start-up and link requests synchronously, keeping one flag that makes repeated
 * Initialize calls drop their callback.
 */
#include "platform/services/DesktopSocial.h"

namespace platform {

void DesktopSocial::Initialize(std::function<void()> onInitialized) {
    if (_initialized) return;
    // Set first, so the callback already sees IsInitialized true.
    _initialized = true;
    if (onInitialized) onInitialized();
}

void DesktopSocial::FetchDeferredAppLink(std::function<void(const std::string& url)> answer) {
    if (answer) answer("");
}

}  // namespace platform
