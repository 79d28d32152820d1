// RemoteConfigValues: the defaults and activated values of a remote configuration, with the
// conversions every back-end answers with.
//
// Guarantees: an activated value hides a default of the same name; values are kept as text and
// converted when read, so a parameter delivered as the number 5, the string "5" or "5.0" reads
// the same everywhere. Assumes: the owner serialises access (back-ends hold it under their lock).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {

class RemoteConfigValues {
public:
    // Replaces the defaults.
    void SetDefaults(std::map<std::string, std::string> defaults) { _defaults = std::move(defaults); }
    // Replaces the activated values.
    void SetActive(std::map<std::string, std::string> values) { _active = std::move(values); }
    // The activated values.
    const std::map<std::string, std::string>& Active() const { return _active; }

    // True when the name has an activated value or a default.
    bool Has(const std::string& name) const;
    // Every known name, sorted.
    std::vector<std::string> Keys() const;
    // The value as text; "" when unknown.
    std::string GetString(const std::string& name) const;
    // The value as an integer, truncating a fractional one; 0 when unknown or not a number.
    int64_t GetLong(const std::string& name) const;
    // The value as a double; 0 when unknown or not a number.
    double GetDouble(const std::string& name) const;
    // True for "true", "1", "t", "yes", "y", "on" in any letter case.
    bool GetBool(const std::string& name) const;

    // The conversions of a text, as the reads above make them: the whole text (spaces round it
    // allowed) as a base-10 64-bit integer, or as a finite number; false when it is not one.
    static bool ParseInteger(const std::string& text, int64_t& out);
    static bool ParseDouble(const std::string& text, double& out);

private:
    const std::string* Find(const std::string& name) const;

    std::map<std::string, std::string> _defaults;
    std::map<std::string, std::string> _active;
};

}  // namespace platform
