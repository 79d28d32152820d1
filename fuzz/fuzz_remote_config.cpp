// The remote configuration document comes from the network and its cache file from the data
// folder: the first byte picks which of the two the rest is read as. Neither may throw or crash,
// and every value read back converts without throwing (see fuzz_remote_values).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/services/HttpRemoteConfig.h"
#include "platform/services/RemoteConfigValues.h"

namespace {

void ReadEvery(const std::map<std::string, std::string>& values) {
    platform::RemoteConfigValues config;
    config.SetActive(values);
    for (const auto& name : config.Keys()) {
        config.GetString(name);
        config.GetLong(name);
        if (!std::isfinite(config.GetDouble(name))) __builtin_trap();
        config.GetBool(name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        const auto cache = platform::HttpRemoteConfig::ParseCache(text);
        if (!cache) return 0;
        ReadEvery(cache->active);
        ReadEvery(cache->fetched);
        if (!cache->hasFetched && (!cache->fetched.empty() || cache->fetchedIsActive)) __builtin_trap();
    } else {
        const auto document = platform::HttpRemoteConfig::ParseDocument(text);
        if (document) ReadEvery(*document);
    }
    return 0;
}
