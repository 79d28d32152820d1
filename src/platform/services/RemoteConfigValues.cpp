// RemoteConfigValues: text values and their conversions.
//
// Guarantees: conversions never throw and accept only the whole text (surrounding spaces
// allowed): "12abc" is not a number. Doubles outside the 64-bit integer range read as 0 when
// asked for as integers, rather than invoking an undefined conversion.
#include "platform/services/RemoteConfigValues.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace platform {
namespace {

std::string Trimmed(const std::string& text) {
    // The unsigned char parameter matters: std::isspace is undefined for the negative values a
    // plain char can hold, as UTF-8 bytes may.
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    const auto first = std::find_if(text.begin(), text.end(), notSpace);
    // base() turns the reverse hit into the position just past the last non-space. For all-space
    // text, first is end() and last is begin(), so the test below yields "" instead of an inverted
    // range.
    const auto last = std::find_if(text.rbegin(), text.rend(), notSpace).base();
    return first < last ? std::string(first, last) : std::string();
}

}  // namespace

bool RemoteConfigValues::ParseInteger(const std::string& text, int64_t& out) {
    const std::string t = Trimmed(text);
    if (t.empty()) return false;
    // strtoll sets errno on overflow but doesn't clear it on success, so a stale error would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(t.c_str(), &end, 10);
    // The end check makes "5.0" fail here, since parsing stops at the point; out is left untouched
    // on failure.
    if (errno != 0 || end != t.c_str() + t.size()) return false;
    out = value;
    return true;
}

bool RemoteConfigValues::ParseDouble(const std::string& text, double& out) {
    const std::string t = Trimmed(text);
    if (t.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(t.c_str(), &end);
    // strtod accepts "inf" and "nan", hence the isfinite test.
    if (errno == ERANGE || end != t.c_str() + t.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// The pointer refers into one of the maps, so it must not be kept past a replacement of that map.
const std::string* RemoteConfigValues::Find(const std::string& name) const {
    if (auto it = _active.find(name); it != _active.end()) return &it->second;
    if (auto it = _defaults.find(name); it != _defaults.end()) return &it->second;
    return nullptr;
}

bool RemoteConfigValues::Has(const std::string& name) const { return Find(name) != nullptr; }

std::vector<std::string> RemoteConfigValues::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [name, value] : _active) keys.push_back(name);
    for (const auto& [name, value] : _defaults)
        if (!_active.count(name)) keys.push_back(name);
    // Defaults were appended after the active names, so the joined list needs sorting.
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::string RemoteConfigValues::GetString(const std::string& name) const {
    const std::string* value = Find(name);
    return value ? *value : std::string();
}

int64_t RemoteConfigValues::GetLong(const std::string& name) const {
    const std::string* value = Find(name);
    if (!value) return 0;
    int64_t integer = 0;
    // Integers are tried first because a double would round large ones: "9007199254740993" would
    // become 9007199254740992. "5.9" falls through and truncates to 5, "1e3" gives 1000.
    if (ParseInteger(*value, integer)) return integer;
    double real = 0;
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (ParseDouble(*value, real) && real > -9223372036854775808.0 && real < 9223372036854775808.0)
        return static_cast<int64_t>(real);
    return 0;
}

double RemoteConfigValues::GetDouble(const std::string& name) const {
    const std::string* value = Find(name);
    double real = 0;
    return value && ParseDouble(*value, real) ? real : 0.0;
}

bool RemoteConfigValues::GetBool(const std::string& name) const {
    const std::string* value = Find(name);
    if (!value) return false;
    std::string t = Trimmed(*value);
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // This compares text, not numbers, so "1.0" and "2" read as false.
    return t == "true" || t == "1" || t == "t" || t == "yes" || t == "y" || t == "on";
}

}  // namespace platform
