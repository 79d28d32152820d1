// IRemoteConfig: remotely configured parameters, fetched, activated and read by name.
//
// Threads: the completion of Fetch does NOT run on the main loop. It runs on a background thread
// (the desktop back-end runs it on its web worker) or, when the fetch is answered at once (a
// young cache, no address configured), inside Fetch on the caller's thread. The game's
// completion therefore only checks the status, activates and logs; it reads the parameters and
// writes its settings back on the main loop. Every operation is safe to call from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;

    // Sets the values answered for names that no activated fetch has delivered.
    virtual void SetDefaults(std::map<std::string, std::string> defaults) = 0;
    // Fetches the parameters, or reuses the last successful fetch when it is younger than
    // `cacheExpirySeconds`; `done(success)` runs once when that is over (see Threads above).
    virtual void Fetch(int64_t cacheExpirySeconds, std::function<void(bool success)> done) = 0;
    // True when the last fetch that completed succeeded (also when it was answered from the cache).
    virtual bool LastFetchSucceeded() const = 0;
    // Why the last fetch that completed failed ("" when it succeeded, or when the back end does
    // not say).
    virtual std::string LastFetchError() const { return {}; }
    // Makes the last successfully fetched values the ones answered; false when they already were.
    virtual bool Activate() = 0;
    // True when the name has an activated value or a default.
    virtual bool HasValue(const std::string& name) const = 0;
    // Every name HasValue answers true for, sorted.
    virtual std::vector<std::string> Keys() const = 0;
    // The value as text; "" when unknown.
    virtual std::string GetString(const std::string& name) const = 0;
    // The value as a 64-bit integer (a fractional value is truncated); 0 when unknown or not a number.
    virtual int64_t GetLong(const std::string& name) const = 0;
    // The value as a double; 0 when unknown or not a number.
    virtual double GetDouble(const std::string& name) const = 0;
    // True for "true", "1", "t", "yes", "y", "on" in any letter case; false otherwise.
    virtual bool GetBool(const std::string& name) const = 0;
};

}  // namespace platform
