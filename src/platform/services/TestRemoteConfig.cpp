// TestRemoteConfig: fetches held until the test completes them.
#include "platform/services/TestRemoteConfig.h"

namespace platform {

void TestRemoteConfig::SetRemoteValues(std::map<std::string, std::string> values, bool succeeds) {
    std::lock_guard lock(_mutex);
    _remote = std::move(values);
    _remoteSucceeds = succeeds;
}

void TestRemoteConfig::SetActiveValues(std::map<std::string, std::string> values) {
    std::lock_guard lock(_mutex);
    // A fetched set waiting for Activate stays in place, so a later Activate still replaces these
    // values.
    _values.SetActive(std::move(values));
}

bool TestRemoteConfig::CompleteFetch() {
    std::function<void(bool)> done;
    bool success;
    {
        std::lock_guard lock(_mutex);
        if (_pending.empty()) return false;
        done = std::move(_pending.front());
        _pending.erase(_pending.begin());
        // The scripted outcome is read at completion, not at Fetch, so SetRemoteValues may come
        // between the two.
        success = _remoteSucceeds;
        _lastFetchSucceeded = success;
        // A failed fetch keeps what an earlier one delivered, still ready to activate if it was.
        if (success) {
            _fetched = _remote;
            _hasUnactivated = true;
        }
    }
    // Runs after the lock is released: done may call Activate or a read, which take the same
    // non-recursive mutex and would deadlock.
    if (done) done(success);
    return true;
}

int TestRemoteConfig::PendingFetches() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_pending.size());
}

std::vector<int64_t> TestRemoteConfig::FetchExpiries() const {
    std::lock_guard lock(_mutex);
    return _expiries;
}

int TestRemoteConfig::Activations() const {
    std::lock_guard lock(_mutex);
    return _activations;
}

void TestRemoteConfig::Fetch(int64_t cacheExpirySeconds, std::function<void(bool success)> done) {
    std::lock_guard lock(_mutex);
    _expiries.push_back(cacheExpirySeconds);
    _pending.push_back(std::move(done));
}

bool TestRemoteConfig::LastFetchSucceeded() const {
    std::lock_guard lock(_mutex);
    return _lastFetchSucceeded;
}

bool TestRemoteConfig::Activate() {
    std::lock_guard lock(_mutex);
    // Counts calls, including those that find nothing new: after one good fetch, two calls return
    // true then false and count 2.
    ++_activations;
    if (!_hasUnactivated) return false;
    _values.SetActive(_fetched);
    _hasUnactivated = false;
    return true;
}

}  // namespace platform
