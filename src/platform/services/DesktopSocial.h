// DesktopSocial: the desktop stand-in for the social SDK: there is no network to report to, so
// it starts at once, counts activations and answers that the app was opened without a link.
// Guarantees: callbacks run inside the call that asked for them (the desktop has nothing to wait
// for), on the caller's thread.
#pragma once

#include "platform/services/ISocial.h"

namespace platform {

class DesktopSocial : public ISocial {
public:
    void Initialize(std::function<void()> onInitialized) override;
    bool IsInitialized() const override { return _initialized; }
    void ActivateApp() override { ++_activations; }
    void FetchDeferredAppLink(std::function<void(const std::string& url)> answer) override;

    // Activation reports so far.
    int Activations() const { return _activations; }

private:
    bool _initialized = false;
    int _activations = 0;
};

}  // namespace platform
