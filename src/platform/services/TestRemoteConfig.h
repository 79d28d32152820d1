// TestRemoteConfig: a scripted remote configuration for tests.
//
// Guarantees: Fetch only records the request; the test completes it with CompleteFetch, on
// whatever thread it likes (a real back-end completes on a background thread), with the scripted
// outcome. Values behave as in every back-end (RemoteConfigValues): fetched values are answered
// only after Activate.
#pragma once

#include <mutex>

#include "platform/services/RemoteConfigBase.h"

namespace platform {

class TestRemoteConfig : public RemoteConfigBase {
public:
    // Sets what the next completed fetch delivers: its values and whether it succeeds.
    void SetRemoteValues(std::map<std::string, std::string> values, bool succeeds = true);
    // Makes the values answered at once, as if fetched and activated in an earlier run.
    void SetActiveValues(std::map<std::string, std::string> values);
    // Completes the oldest pending fetch with the scripted outcome; false when none is pending.
    bool CompleteFetch();
    // Fetches requested and not yet completed.
    int PendingFetches() const;
    // The cache expiry of every Fetch so far, in order.
    std::vector<int64_t> FetchExpiries() const;
    // How many Activate calls so far.
    int Activations() const;

    void Fetch(int64_t cacheExpirySeconds, std::function<void(bool success)> done) override;
    bool LastFetchSucceeded() const override;
    bool Activate() override;

private:
    std::map<std::string, std::string> _remote;
    bool _remoteSucceeds = true;
    std::map<std::string, std::string> _fetched;
    bool _hasUnactivated = false;
    bool _lastFetchSucceeded = false;
    std::vector<std::function<void(bool)>> _pending;
    std::vector<int64_t> _expiries;
    int _activations = 0;
};

}  // namespace platform
