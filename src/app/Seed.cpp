#include "app/Seed.h"

#include <charconv>
#include <random>

namespace app {

uint64_t ChooseSeed(const AppOptions& o, uint64_t (*entropy)()) {
    if (o.seed) return *o.seed;
    if (o.randomSeed || !o.headless) return entropy();
    return kHeadlessSeed;
}

uint64_t EntropySeed() {
    std::random_device device;
    // random_device yields 32 bits a call.
    const uint64_t high = device();
    const uint64_t low = device();
    return high << 32 | low;
}

bool ParseSeed(const std::string& text, std::optional<uint64_t>& seed, bool& random) {
    if (text == "random") {
        seed.reset();
        random = true;
        return true;
    }
    // from_chars takes no sign for an unsigned type and reports a value past 2^64 - 1, where
    // stoull would wrap "-1" round to the largest seed.
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, 10);
    if (text.empty() || error != std::errc() || stop != end) return false;
    seed = value;
    random = false;
    return true;
}

}  // namespace app
