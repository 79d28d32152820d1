/*
 * Logs calls and holds one pending initialisation until the test completes it.
 */
#include "platform/services/TestSocial.h"

#include <algorithm>

namespace platform {

bool TestSocial::CompleteInitialization() {
    if (!_initializing) return false;
    _initializing = false;
    _initialized = true;
    // Flags and callback are settled before it runs, so a callback that checks IsInitialized or
    // calls Initialize again sees a finished start.
    auto done = std::move(_onInitialized);
    _onInitialized = nullptr;
    if (done) done();
    return true;
}

int TestSocial::Count(const std::string& call) const {
    return static_cast<int>(std::count(_calls.begin(), _calls.end(), call));
}

void TestSocial::Initialize(std::function<void()> onInitialized) {
    _calls.push_back("Initialize");
    // A repeat call is logged, but its callback is neither kept nor run.
    if (_initialized || _initializing) return;
    _initializing = true;
    _onInitialized = std::move(onInitialized);
}

void TestSocial::FetchDeferredAppLink(std::function<void(const std::string& url)> answer) {
    _calls.push_back("FetchDeferredAppLink");
    if (answer) answer(appLink);
}

}  // namespace platform
