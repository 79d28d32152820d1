// TestSocial: a scripted social SDK for tests.
//
// Guarantees: every call is recorded as a line of text; Initialize completes only when the test
// calls CompleteInitialization, so both "already initialised" and "still starting" can be
// played; the app-link request is answered at once with the scripted link.
#pragma once

#include <string>
#include <vector>

#include "platform/services/ISocial.h"

namespace platform {

class TestSocial : public ISocial {
public:
    // The link FetchDeferredAppLink answers with ("" by default).
    std::string appLink;

    // Finishes a pending Initialize and runs its callback; false when none is pending.
    bool CompleteInitialization();
    // Every call so far: "Initialize", "ActivateApp", "FetchDeferredAppLink".
    const std::vector<std::string>& Calls() const { return _calls; }
    // How many times a call of exactly this text was made.
    int Count(const std::string& call) const;

    void Initialize(std::function<void()> onInitialized) override;
    bool IsInitialized() const override { return _initialized; }
    void ActivateApp() override { _calls.push_back("ActivateApp"); }
    void FetchDeferredAppLink(std::function<void(const std::string& url)> answer) override;

private:
    bool _initialized = false;
    bool _initializing = false;
    std::function<void()> _onInitialized;
    std::vector<std::string> _calls;
};

}  // namespace platform
