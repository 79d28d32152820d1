// WallClock: seconds since the epoch on the system clock, the default clock of the back ends
// that stamp what they write (tests hand them a clock of their own).
#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

inline int64_t SystemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace platform
