// ironmoor: the command line. CLI11 lives in this file only (it is slow to compile).
#include <CLI/CLI.hpp>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/GameApp.h"
#include "app/Seed.h"
#include "app/StageCommands.h"

namespace {

// The longest time a run may be asked to last or wait for: a week.
constexpr double kMaxSeconds = 7 * 24 * 3600.0;

// Every number option is read here, not by CLI11, whose checks let "nan" and "inf" through and
// whose conversions take "0x10" for 16, "010" for 8 and "" for the default. A value is decimal
// digits with an optional fraction (none for a whole number) and an optional leading minus;
// nothing else, not even spaces. A whole number is handed on rewritten in its plain form, so
// CLI11's own reading of it cannot differ (hence a transform, which may rewrite, not a check).
CLI::Validator DecimalInRange(double lowest, double highest, bool whole, const char* unit) {
    const std::string expected = std::string("expected ") + (whole ? "a whole number" : "a decimal number") + unit +
                                 " from " + CLI::detail::to_string(lowest) + " to " + CLI::detail::to_string(highest);
    return CLI::Validator(
        [=](std::string& s) {
            if (s.empty()) return expected + ", not an empty value";
            const size_t digits = s[0] == '-' ? 1 : 0;
            const size_t point = s.find('.');
            const bool shaped = s.size() > digits && s.find_first_not_of("0123456789.", digits) == std::string::npos &&
                                (point == std::string::npos ? true
                                                            : !whole && point > digits && point + 1 < s.size() &&
                                                                  s.find('.', point + 1) == std::string::npos);
            // Shaped so, the text is one that strtod reads as a decimal, whole (the browser's
            // library has no floating-point from_chars).
            char* end = nullptr;
            const double v = shaped ? std::strtod(s.c_str(), &end) : 0;
            if (!shaped || end != s.c_str() + s.size() || !std::isfinite(v) || v < lowest || v > highest)
                return expected;
            if (whole) s = std::to_string(static_cast<long long>(v));
            return std::string();
        },
        whole ? "INT" : "NUMBER");
}

CLI::Validator SecondsInRange(double lowest, double highest = kMaxSeconds) {
    return DecimalInRange(lowest, highest, false, " of seconds");
}

// A folder or file name given as "" would quietly mean "the default" or "here".
const CLI::Validator kNotEmpty(
    [](std::string& s) { return s.empty() ? std::string("expected a name, not an empty one") : std::string(); },
    "NAME");

// "WIDTHxHEIGHT", read whole: nothing may follow the height.
bool ParseSize(const std::string& s, int& w, int& h) {
    // %n stores the number of characters read so far and is not counted in sscanf's result, so 2
    // means both numbers were found. "1280x720" uses 8 of 8 characters, while "1280x720p" uses 8
    // of 9 and fails. The character search refuses blanks and signs, which %d would accept, as in
    // "1280x+720". The outputs may already be changed when the result is false.
    int used = 0;
    return std::sscanf(s.c_str(), "%dx%d%n", &w, &h, &used) == 2 && static_cast<size_t>(used) == s.size() &&
           s.find_first_of(" \t+-") == std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
    // Past the file-size limit (ulimit -f) a write would kill the process with SIGXFSZ; ignored,
    // the write fails instead, and the stores report it and go on with their values in memory.
    std::signal(SIGXFSZ, SIG_IGN);
    app::AppOptions o;
    CLI::App cli{"Ironmoor: defend the castle, stage by stage."};
    cli.set_version_flag("--version", std::string("ironmoor ") + IRONMOOR_VERSION + " (commit " + IRONMOOR_COMMIT + ")",
                         "Print the game's version and the commit it was built from");
    cli.add_option("--data-dir", o.dataDir, "Folder for settings, caches, analytics and notifications")
        ->check(kNotEmpty);
    cli.add_option("--assets-dir", o.assetsDir, "Folder of the game's maps, art and sounds")->check(kNotEmpty);
    cli.add_flag("--headless", o.headless, "No window, no audio device; a manual clock at 60 frames a second");
    std::string seed;
    cli.add_option("--seed", seed,
                   "Seed of the game's random source: 0 to 18446744073709551615, or random (default: random in a "
                   "window, 1 headless)")
        ->check([](const std::string& s) {
            std::optional<uint64_t> value;
            bool random = false;
            return app::ParseSeed(s, value, random) ? std::string()
                                                    : std::string(
                                                          "expected a whole number from 0 to "
                                                          "18446744073709551615, or random");
        });
    cli.add_option("--stage", o.stage, "Go straight into this stage (1-100)")
        ->transform(DecimalInRange(1, 100, true, ""));
    cli.add_option("--quit-after", o.quitAfter, "Quit after this many seconds of real time")
        ->transform(SecondsInRange(0));
    cli.add_option("--script", o.scriptFile, "Timed input, JSON lines")->check(kNotEmpty);
    cli.add_option("--trace", o.traceFile, "Write a JSON-lines trace of the run")->check(kNotEmpty);
    cli.add_option("--snapshot-every", o.snapshotEvery, "Seconds between state snapshots in the trace")
        ->transform(SecondsInRange(0));
    auto* shot =
        cli.add_option("--screenshot", o.screenshotFile, "Write a PNG of the frame at --at seconds")->check(kNotEmpty);
    cli.add_option("--at", o.screenshotAt, "Real time of the screenshot, in seconds")
        ->needs(shot)
        ->transform(SecondsInRange(0));
    std::string size;
    cli.add_option("--size", size, "Window or picture size, WIDTHxHEIGHT (default 1280x720)")
        ->check([](const std::string& s) {
            int w = 0, h = 0;
            return ParseSize(s, w, h) && w >= 320 && h >= 180 && w <= 7680 && h <= 4320
                       ? std::string()
                       : std::string("expected WIDTHxHEIGHT, from 320x180 to 7680x4320");
        });
    cli.add_option("--renderer", o.renderer,
                   "auto (default): the GPU, or SDL's software renderer when the only OpenGL is a software "
                   "rasteriser; accelerated; software")
        ->check(CLI::IsMember({"auto", "accelerated", "software"}));
    cli.add_flag("--gallery", o.gallery, "Show every picture, animation and control");
    cli.add_flag("--demo", o.demo, "Play a short scripted demo of stage 1");
    cli.add_option("--ads", o.ads, "Simulated ads: fill (load after a short delay), none (never load), fail")
        ->check(CLI::IsMember({"fill", "none", "fail"}));
    cli.add_option("--ads-networks", o.adsNetworks, "Which simulated networks follow --ads: admob, unity or both")
        ->check(CLI::IsMember({"admob", "unity", "both"}));
    cli.add_option("--ads-load", o.adsLoadSeconds, "Seconds a simulated ad takes to load (default 1)")
        ->transform(SecondsInRange(0, 3600));
    cli.add_option("--ads-video", o.adsVideoSeconds, "Seconds a simulated video lasts (default 5)")
        ->transform(SecondsInRange(0.1, 3600));
    cli.add_flag("--offline", o.offline, "No network is reachable");
    auto* autoplay = cli.add_option("--autoplay", o.autoplayPlayer,
                                    "The bot plays the tank (and the buttons): expert (the default) or human, a "
                                    "player with a person's reaction time")
                         ->expected(0, 1)
                         ->check(CLI::IsMember({"expert", "human"}));
    cli.add_option("--record", o.recordFile, "Write the run's inputs as a script (replay with --script and --seed)")
        ->check(kNotEmpty);
    cli.add_option("--keep-recordings", o.keepRecordings,
                   "Setting: record every run into the data folder, keeping the last N (0 turns it off)")
        ->transform(DecimalInRange(0, 1000, true, ""));
    cli.add_option("--result", o.resultFile, "Write the first battle's outcome as JSON")->check(kNotEmpty);
    cli.add_flag("--quit-on-outcome", o.quitOnOutcome, "Quit once the first battle is won or lost");
    cli.add_option("--remote-config", o.remoteConfig, "Address (http or https) of the remote configuration document")
        ->check([](const std::string& s) {
            return s.starts_with("http://") || s.starts_with("https://")
                       ? std::string()
                       : std::string("expected an http or https address");
        });
    cli.add_option("--edit", o.editFile, "Open a stage file (Tiled JSON) in the stage editor")->check(kNotEmpty);
    auto* exportCode =
        cli.add_option("--export-code", o.exportCodeFile, "Print the share code of a stage file and exit")
            ->check(kNotEmpty);
    auto* out = cli.add_option("--out", o.outFile, "The stage file --import-code writes")->check(kNotEmpty);
    cli.add_option("--import-code", o.importCode, "Write the stage of a share code to --out and exit")
        ->needs(out)
        ->excludes(exportCode);
    out->needs("--import-code");
    cli.footer(
        "Controls: arrows/WASD move the focus and drive, Enter/Space press, Space fires, Escape is the back key,\n"
        "P pauses, F11 or Alt+Enter toggles fullscreen. Gamepad: D-pad/left stick, A press and fire, B/Back back,\n"
        "Start press. Mouse or touch: tap; the on-screen joystick and fire button drive the tank.");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "ironmoor: %s\n", e.what());
        return 2;
    }
    o.autoplay = autoplay->count() > 0;
    if (o.autoplayPlayer.empty()) o.autoplayPlayer = "expert";
    if (!size.empty()) o.sizeGiven = ParseSize(size, o.width, o.height);
    if (!seed.empty()) app::ParseSeed(seed, o.seed, o.randomSeed);
    if (o.demo && !o.stage) o.stage = 1;
    if (o.exportCodeFile) return app::ExportStageCode(*o.exportCodeFile);
    if (o.importCode) return app::ImportStageCode(*o.importCode, *o.outFile);
    return app::RunApp(o);
}
