// HttpRemoteConfig: the desktop remote configuration, fetched as a JSON document over HTTP.
//
// The document at the configured address is one JSON object of parameter names to values
// (strings, numbers, booleans; an array or object value is kept as its JSON text, so a list such
// as "AppPromotion" may be given inline or as a string). Fetched values are answered only after
// Activate. The last fetch and the activated values are kept in a cache file (in the data folder),
// so a start without network answers with what an earlier run activated, and a fetch younger than
// the cache expiry is not repeated, also across runs — unless it came from another address: a
// new address always fetches.
// Threads: Fetch's completion runs on the web worker thread (see IRemoteConfig).
// Guarantees: a failed fetch (network, time-out, HTTP status, size limit, not a JSON object)
// changes no value, counts as unsuccessful and says why (LastFetchError); destroying the service aborts a fetch in flight, and no completion
// runs after the destructor has returned.
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/Http.h"
#include "platform/services/RemoteConfigBase.h"

namespace platform {

class HttpRemoteConfig : public RemoteConfigBase {
public:
    // What the cache file holds.
    struct Cache {
        std::map<std::string, std::string> active;
        bool hasFetched = false;
        std::map<std::string, std::string> fetched;
        int64_t fetchedAt = 0;
        // The address the fetched values came from ("" in a cache written before it was kept).
        std::string fetchedFrom;
        bool fetchedIsActive = false;
    };
    // A cache file larger than this is not read (a fetched document is at most 8 MB, and the cache
    // holds it and the activated values).
    static constexpr size_t kMaxCacheBytes = 32 * 1024 * 1024;

    // The parameters of a fetched document; nullopt when it is not a JSON object. Never throws.
    static std::optional<std::map<std::string, std::string>> ParseDocument(std::string_view text);
    // The cache file's text; nullopt when it is not a cache (damaged or foreign): a first run.
    // Fields of the wrong type are left at their defaults. Never throws.
    static std::optional<Cache> ParseCache(std::string_view text);

    // Seconds on a wall clock (the system clock by default; tests inject their own).
    using Clock = std::function<int64_t()>;

    // `url` may be empty: every fetch then fails at once. `cacheFile` is read here if present.
    HttpRemoteConfig(std::string url, std::filesystem::path cacheFile, Clock clock = {}, HttpOptions options = {});
    ~HttpRemoteConfig() override;

    void Fetch(int64_t cacheExpirySeconds, std::function<void(bool success)> done) override;
    bool LastFetchSucceeded() const override;
    std::string LastFetchError() const override;
    bool Activate() override;

private:
    bool TakeResponse(const HttpResult& result);
    bool SameSource() const;
    void LoadCache();
    void SaveCache() const;

    const std::string _url;
    const std::filesystem::path _cacheFile;
    const Clock _clock;
    const HttpOptions _options;

    std::map<std::string, std::string> _fetched;
    int64_t _fetchedAt = 0;
    std::string _fetchedFrom;
    bool _hasFetched = false;
    bool _fetchedIsActive = false;
    bool _lastFetchSucceeded = false;
    std::string _lastFetchError;

    // Last, so that it is destroyed first: its worker is joined before the state above goes.
    HttpClient _http;
};

}  // namespace platform
