// HttpRemoteConfig: fetch, cache file and activation.
//
// Guarantees: the cache file is rewritten atomically after every successful fetch and every
// activation; a missing or unreadable cache file is the same as a first run. The mutex is never
// held while a completion runs, so a completion may call back into the service.
// Assumes: one process uses a cache file at a time.
#include "platform/services/HttpRemoteConfig.h"

#include <nlohmann/json.hpp>

#include <cstdint>

#include "platform/DataFolder.h"
#include "platform/InputFile.h"
#include "platform/services/WallClock.h"

namespace platform {
namespace {

// Fetches a JSON document of parameters, keeps it beside the active values, and makes it active
// only on request. Fetch either answers at once, from a recent enough earlier result or with a
// failure when no address is set, or passes the request to the HTTP worker, whose result goes
// through TakeResponse. Activate then moves the fetched values into use. Both steps save the cache
// file, which the constructor reads back, and the mutex guards the state that the worker and
// callers share.
std::map<std::string, std::string> TextValues(const nlohmann::json& object) {
    std::map<std::string, std::string> values;
    for (const auto& [name, value] : object.items()) {
        // A null parameter is left out, as if the document had not named it.
        if (value.is_null()) continue;
        // Strings are taken without their quotes and other values as compact JSON text: 5 becomes
        // "5", true becomes "true" and [1, 2] becomes "[1,2]".
        values[name] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    return values;
}

// Reads a map back from the cache file. SaveCache writes string values only, so a value of another
// type is dropped here, not converted as in TextValues.
std::map<std::string, std::string> StringMap(const nlohmann::json& object) {
    std::map<std::string, std::string> values;
    if (!object.is_object()) return values;
    for (const auto& [name, value] : object.items())
        if (value.is_string()) values[name] = value.get<std::string>();
    return values;
}

}  // namespace

HttpRemoteConfig::HttpRemoteConfig(std::string url, std::filesystem::path cacheFile, Clock clock, HttpOptions options)
    : _url(std::move(url)),
      _cacheFile(std::move(cacheFile)),
      _clock(clock ? std::move(clock) : Clock(&SystemSeconds)),
      _options(options) {
    LoadCache();
}

HttpRemoteConfig::~HttpRemoteConfig() = default;

std::optional<std::map<std::string, std::string>> HttpRemoteConfig::ParseDocument(std::string_view text) {
    const nlohmann::json document = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (!document.is_object()) return std::nullopt;
    return TextValues(document);
}

std::optional<HttpRemoteConfig::Cache> HttpRemoteConfig::ParseCache(std::string_view text) {
    const nlohmann::json json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (!json.is_object()) return std::nullopt;
    Cache cache;
    if (auto active = json.find("active"); active != json.end()) cache.active = StringMap(*active);
    const auto fetched = json.find("fetched"), fetchedAt = json.find("fetchedAt");
    // Fetched values count only together with their time, since their age cannot be judged without
    // it. Otherwise hasFetched stays false and the next Fetch goes to the network.
    if (fetched != json.end() && fetchedAt != json.end() && fetchedAt->is_number_integer()) {
        cache.fetched = StringMap(*fetched);
        // An unsigned beyond int64 is no time of ours; it reads as long ago.
        cache.fetchedAt =
            fetchedAt->is_number_unsigned() && fetchedAt->get<uint64_t>() > INT64_MAX ? 0 : fetchedAt->get<int64_t>();
        cache.hasFetched = true;
        if (const auto from = json.find("fetchedFrom"); from != json.end() && from->is_string())
            cache.fetchedFrom = from->get<std::string>();
        // Another type here (a hand-edited or foreign file) reads as "not active", never throws.
        const auto isActive = json.find("fetchedIsActive");
        cache.fetchedIsActive = isActive != json.end() && isActive->is_boolean() && isActive->get<bool>();
    }
    return cache;
}

void HttpRemoteConfig::LoadCache() {
    std::string text;
    if (ReadInputFile(_cacheFile, kMaxCacheBytes, text) != InputFileStatus::Ok) return;
    const auto cache = ParseCache(text);
    if (!cache) return;
    // Activated values are restored even when the cache holds no usable fetch.
    _values.SetActive(cache->active);
    if (cache->hasFetched) {
        _fetched = cache->fetched;
        _fetchedAt = cache->fetchedAt;
        _fetchedFrom = cache->fetchedFrom;
        _hasFetched = true;
        _fetchedIsActive = cache->fetchedIsActive;
    }
}

// Takes no lock itself: TakeResponse and Activate call it with the mutex held, and locking that
// mutex again on the same thread would be an error.
void HttpRemoteConfig::SaveCache() const {
    if (_cacheFile.empty()) return;
    nlohmann::json cache = {{"active", _values.Active()}, {"fetchedIsActive", _fetchedIsActive}};
    if (_hasFetched) {
        cache["fetched"] = _fetched;
        cache["fetchedAt"] = _fetchedAt;
        cache["fetchedFrom"] = _fetchedFrom;
    }
    const std::string text = cache.dump(2);
    DataFolder::WriteFileAtomically(_cacheFile, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void HttpRemoteConfig::Fetch(int64_t cacheExpirySeconds, std::function<void(bool success)> done) {
    bool answerNow = false;
    bool success = false;
    {
        // The decision is made under the lock, but the completion runs after this block has
        // released it.
        std::lock_guard lock(_mutex);
        if (_url.empty()) {
            answerNow = true;
            _lastFetchError = "no address is set";
        } else if (const int64_t age = _clock() - _fetchedAt;
                   _hasFetched && SameSource() && age >= 0 && age < cacheExpirySeconds) {
            // The earlier fetch is still fresh. With a fetch at 1000 and an expiry of 3600, a call
            // at 4599 is answered here and one at 4600 fetches again. A clock set back gives a
            // negative age and also fetches, and an expiry of 0 always does.
            answerNow = true;
            success = true;
            _lastFetchError.clear();
        }
        // When a request is sent instead, the previous outcome stands until TakeResponse records
        // the new one.
        if (answerNow) _lastFetchSucceeded = success;
    }
    if (answerNow) {
        if (done) done(success);
        return;
    }
    _http.GetOnWorker(
        _url,
        [this, done = std::move(done)](const HttpResult& result) {
            const bool ok = TakeResponse(result);
            if (done) done(ok);
        },
        _options);
}

bool HttpRemoteConfig::TakeResponse(const HttpResult& result) {
    std::optional<std::map<std::string, std::string>> document;
    // Parsing happens before the lock is taken, so a large document does not hold up callers on
    // other threads.
    if (result.error.empty()) document = ParseDocument(result.text);
    std::lock_guard lock(_mutex);
    _lastFetchSucceeded = document.has_value();
    _lastFetchError = !result.error.empty() ? result.error
                      : !document           ? std::string("the answer is not a JSON object")
                                            : std::string();
    // Leaving here keeps the earlier fetched values, their time and their source, so a failure
    // does not make them look newer.
    if (!_lastFetchSucceeded) return false;
    _fetched = std::move(*document);
    _fetchedAt = _clock();
    _fetchedFrom = _url;
    _hasFetched = true;
    // A new document waits for Activate even when its values equal the active ones. The flag is
    // cleared before saving so that the file says the same.
    _fetchedIsActive = false;
    SaveCache();
    return true;
}

bool HttpRemoteConfig::LastFetchSucceeded() const {
    std::lock_guard lock(_mutex);
    return _lastFetchSucceeded;
}

// A cache written before the address was kept names none: it counts as this address's.
bool HttpRemoteConfig::SameSource() const { return _fetchedFrom.empty() || _fetchedFrom == _url; }

std::string HttpRemoteConfig::LastFetchError() const {
    std::lock_guard lock(_mutex);
    return _lastFetchError;
}

bool HttpRemoteConfig::Activate() {
    std::lock_guard lock(_mutex);
    // Returns true once per fetched document; a repeated call finds nothing new and writes no
    // file.
    if (!_hasFetched || _fetchedIsActive) return false;
    _values.SetActive(_fetched);
    // Set before saving, so that after a restart the same document is not reported as newly
    // activated.
    _fetchedIsActive = true;
    SaveCache();
    return true;
}

}  // namespace platform
