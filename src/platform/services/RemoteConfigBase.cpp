/*
 * Forwards defaults and by-name reads to the value store, taking the back end's mutex around each
 * call. Results are returned by copy, so a caller holds nothing that a later activation could
 * change. The mutex is not recursive: code already holding it must go to _values directly, not
 * through these methods.
 */
#include "platform/services/RemoteConfigBase.h"

namespace platform {

void RemoteConfigBase::SetDefaults(std::map<std::string, std::string> defaults) {
    std::lock_guard lock(_mutex);
    _values.SetDefaults(std::move(defaults));
}

bool RemoteConfigBase::HasValue(const std::string& name) const {
    std::lock_guard lock(_mutex);
    return _values.Has(name);
}

std::vector<std::string> RemoteConfigBase::Keys() const {
    std::lock_guard lock(_mutex);
    return _values.Keys();
}

std::string RemoteConfigBase::GetString(const std::string& name) const {
    std::lock_guard lock(_mutex);
    return _values.GetString(name);
}

int64_t RemoteConfigBase::GetLong(const std::string& name) const {
    std::lock_guard lock(_mutex);
    return _values.GetLong(name);
}

double RemoteConfigBase::GetDouble(const std::string& name) const {
    std::lock_guard lock(_mutex);
    return _values.GetDouble(name);
}

bool RemoteConfigBase::GetBool(const std::string& name) const {
    std::lock_guard lock(_mutex);
    return _values.GetBool(name);
}

}  // namespace platform
