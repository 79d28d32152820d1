// ISocial: the social-network SDK as the game uses it: start-up, the app-activation report and
// the deferred app-link request. Callbacks run on the main loop; a back-end may run them inside
// the call that asked for them.
#pragma once

#include <functional>
#include <string>

namespace platform {

class ISocial {
public:
    virtual ~ISocial() = default;

    // Starts the SDK; `onInitialized` (may be empty) runs once it is ready. Ignored while
    // already initialised.
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    // True once the SDK has finished starting.
    virtual bool IsInitialized() const = 0;
    // Reports an activation (a launch) of the app.
    virtual void ActivateApp() = 0;
    // Asks for the link the app was opened with; `answer` gets the address, or "" when none.
    virtual void FetchDeferredAppLink(std::function<void(const std::string& url)> answer) = 0;
};

}  // namespace platform
