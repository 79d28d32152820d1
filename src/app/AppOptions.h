// What the command line asks of one run of the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct AppOptions {
    bool headless = false;
    std::optional<std::string> dataDir;
    std::optional<std::string> assetsDir;
    // The seed of the game's one random source: --seed N, else (windowed, in a browser, or
    // --seed random) a fresh one from the system's entropy, else (headless) kHeadlessSeed.
    std::optional<uint64_t> seed;
    bool randomSeed = false;
    std::optional<int> stage;
    std::optional<double> quitAfter;  // real seconds
    std::optional<std::string> scriptFile;
    std::optional<std::string> traceFile;
    double snapshotEvery = 1.0;  // real seconds between state snapshots in the trace
    std::optional<std::string> screenshotFile;
    double screenshotAt = 0;  // real seconds
    int width = 1280;         // window (or off-screen picture) size in pixels
    int height = 720;
    bool sizeGiven = false;  // --size was given: it wins over the window stored from the last run
    bool gallery = false;
    bool demo = false;  // the headless demo of scripts/play: drives a stage itself
    // The desktop ad networks: "fill", "none" or "fail"; which of them fill ("admob", "unity"
    // or "both"; the others behave as "none"); how long a load and a video take (real seconds).
    std::string ads = "fill";
    std::string adsNetworks = "both";
    double adsLoadSeconds = 1;
    double adsVideoSeconds = 5;
    // No network is reachable (the rewarded videos say so).
    bool offline = false;
    bool autoplay = false;                  // the bot plays the player's tank
    std::string autoplayPlayer = "expert";  // which bot: "expert" or "human" (bot/HumanPilot.h)
    std::optional<std::string> recordFile;  // write the run's inputs as a script
    std::optional<int> keepRecordings;      // store the setting: record every run, keep the last N
    std::optional<std::string> resultFile;  // write the first battle's outcome as JSON
    bool quitOnOutcome = false;             // quit once the first battle is won or lost
    // Address of the remote configuration document (see RemoteConfigAddress for the fallbacks).
    std::optional<std::string> remoteConfig;
    std::string renderer = "auto";  // auto | accelerated | software
    // The stage editor on a stage file (--edit); the share code of a stage file printed
    // (--export-code), or a code written as a stage file (--import-code with --out), without a run.
    std::optional<std::string> editFile;
    std::optional<std::string> exportCodeFile;
    std::optional<std::string> importCode;
    std::optional<std::string> outFile;
};

// The environment variable and the stored setting that give the remote configuration's address
// when --remote-config does not (in that order); none: no address, every fetch fails at once.
inline constexpr const char* kRemoteConfigEnv = "IRONMOOR_REMOTE_CONFIG";
inline constexpr const char* kRemoteConfigSetting = "RemoteConfigUrl";
// The game's package identifier on the desktop (the store pages name it).
inline constexpr const char* kPackageIdentifier = "com.ironmoor.game";

// Headless runs without --quit-after end after this many real (manual-clock) seconds.
inline constexpr double kDefaultHeadlessSeconds = 10.0;

}  // namespace app
