// The seed of a run: a player's start draws a fresh one, so every start is another game; a
// headless run keeps one fixed seed unless told otherwise, so automation replays. The seed in
// use is logged at start ("Seed N"), heads the trace, the result and every recording, so any
// run can be played again with --seed N.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/AppOptions.h"

namespace app {

// Headless runs without --seed play this seed.
inline constexpr uint64_t kHeadlessSeed = 1;

// The seed a run plays: the one asked for, else one from `entropy` for a window or a browser
// page (not headless) or --seed random, else kHeadlessSeed.
uint64_t ChooseSeed(const AppOptions& o, uint64_t (*entropy)());
// 64 bits of the system's entropy (std::random_device: getrandom on Linux, the browser's
// crypto.getRandomValues under emscripten).
uint64_t EntropySeed();
// --seed's value: a decimal number from 0 to 2^64 - 1 (digits only: no sign, no spaces), or
// "random". False for anything else, leaving both outputs as they were.
bool ParseSeed(const std::string& text, std::optional<uint64_t>& seed, bool& random);

}  // namespace app
