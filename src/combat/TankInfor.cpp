/*
 * Parses the entry's texts anew on each call, accepting whole numbers only.
 */
#include "combat/TankInfor.h"

#include <charconv>

namespace {
int ToInt(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters void the parse: "3x" gives 0.
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}
}  // namespace

int TankInfor::TankIndex() const { return ToInt(Tank); }
int TankInfor::LevelValue() const { return ToInt(Level); }
