// RemoteConfigBase: what every remote-configuration back end answers the same way — the defaults
// and the reads by name over its RemoteConfigValues, each under the back end's lock. A back end
// adds how values are fetched and activated.
//
// Guarantees: every read and SetDefaults holds _mutex; a back end guards its own state with the
// same mutex, so a read never sees an activation half done.
#pragma once

#include <mutex>

#include "platform/services/IRemoteConfig.h"
#include "platform/services/RemoteConfigValues.h"

namespace platform {

class RemoteConfigBase : public IRemoteConfig {
public:
    void SetDefaults(std::map<std::string, std::string> defaults) override;
    bool HasValue(const std::string& name) const override;
    std::vector<std::string> Keys() const override;
    std::string GetString(const std::string& name) const override;
    int64_t GetLong(const std::string& name) const override;
    double GetDouble(const std::string& name) const override;
    bool GetBool(const std::string& name) const override;

protected:
    mutable std::mutex _mutex;
    RemoteConfigValues _values;
};

}  // namespace platform
