// ironmoor_report: runs the autoplay players headless over stages x seeds, one game process a run, as
// many at once as the CPUs this process may use (taskset is honoured), with a progress bar on
// standard error; writes the report folder. Any sanitizer report of a run fails the report (exit
// code 1), so on the sanitizer build it is a soak test too.
//
//   ironmoor_report [--out DIR] [--stages A-B] [--seeds N] [--jobs J] [--game EXE] [--asan]
//                   [--assets-dir DIR] [--quit-after S] [--row N] [--players expert,human]
//                   [--write-times]
//
// --write-times writes the human-like player's median time of each stage into the assets
// (StageTimes.json, the picker's third star), so it is given only with the report that is kept.
//
// Each run starts from a data folder whose stored "State" is the row the Next button leaves for
// the stage (stage - 1), or --row N for every stage.
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/Prefs.h"
#include "report/DifficultyReport.h"

// POSIX leaves the declaration of environ to the program. RunGame hands it to posix_spawn, so a
// game process inherits this tool's environment, sanitizer settings such as ASAN_OPTIONS included.
extern char** environ;

namespace {

// The initial values stand for options that are not given. The stage range includes both ends,
// jobs 0 means as many as UsableCpus finds, and an empty row means that PlanRuns takes stage - 1.
struct Options {
    std::filesystem::path out = "report";
    int firstStage = 1, lastStage = 100;
    int seeds = 5;
    int jobs = 0;
    std::string game = IRONMOOR_GAME_EXE;
    std::filesystem::path assets = std::filesystem::path(IRONMOOR_SOURCE_DIR) / "assets";
    double quitAfter = 300;
    std::optional<int> row;
    std::vector<std::string> players{"expert"};
    bool writeTimes = false;
};

// Returns 2 for main to pass on as the exit code, apart from the 1 that main gives for failed runs
// and for files it cannot write.
int Usage(const char* why) {
    std::fprintf(stderr,
                 "ironmoor_report: %s\nusage: ironmoor_report [--out DIR] [--stages A-B] [--seeds N] [--jobs J] "
                 "[--game EXE] [--asan] [--assets-dir DIR] [--quit-after S] [--row N] [--players expert,human] "
                 "[--write-times]\n",
                 why);
    return 2;
}

// Under taskset -c 0-3 on a machine of 16 CPUs the mask holds 4 of them, so the result is 4.
// hardware_concurrency may return 0 when it does not know, hence the floor of 1: with no worker
// thread no run would be played.
int UsableCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

// A file that cannot be opened gives an empty string, not an error, and the callers build on that:
// ParseResult returns nothing for it, SanitizerReport finds no match and CountObstacles leaves its
// counts as they start.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Searches the text because the exit code is not enough: by default UBSan prints "runtime error:"
// and lets the program go on, so such a run can still end with 0.
bool SanitizerReport(const std::string& text) {
    return text.find("AddressSanitizer") != std::string::npos || text.find("LeakSanitizer") != std::string::npos ||
           text.find("runtime error:") != std::string::npos ||
           text.find("UndefinedBehaviorSanitizer") != std::string::npos;
}

// Runs one game process; returns its exit code (or 128 + signal).
int RunGame(const std::vector<std::string>& args, const std::filesystem::path& errFile) {
    // argv points into the strings of args and copies nothing, so args must stay unchanged until
    // posix_spawn returns. args[0] is the path of the program as well; posix_spawn does not search
    // PATH for it.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return 127;
    int status = 0;
    // A signal can interrupt the wait before the child has ended. Without the retry on EINTR the
    // run would be given up as 127 while its process still played.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return 127;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A process killed by signal 11 gives 139, so a crash is never 0 and counts as a failure in
    // main.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 1;
}

// The caller must hold a lock: lastFilled is one static variable for all worker threads. main
// calls this under its printing mutex.
void Progress(int done, int total, double seconds) {
    const int width = 40;
    // 30 of 120 runs fill 10 of the 40 places. With no runs at all the bar is full, which avoids a
    // division by zero.
    int filled = total ? done * width / total : width;
    static int lastFilled = -1;
    // In a log file the carriage return overwrites nothing, so off a terminal a new bar is written
    // only when it has grown or the last run is done.
    if (filled == lastFilled && done != total && !isatty(2)) return;
    lastFilled = filled;
    std::fprintf(stderr, "\r[%s%s] %d/%d runs, %.0f s", std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(width - filled), '.').c_str(), done, total, seconds);
    if (done == total) std::fprintf(stderr, "\n");
    std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string commandLine = "ironmoor_report";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        commandLine += " " + a;
        // Takes the next argument and moves i past it. At the end of the list it returns null, so
        // the condition of the option's branch fails, no other branch matches and the last else
        // reports the option as incomplete.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) return nullptr;
            commandLine += std::string(" ") + argv[i + 1];
            return argv[++i];
        };
        const char* v = nullptr;
        if (a == "--asan") {
            o.game = (std::filesystem::path(IRONMOOR_SOURCE_DIR) / "build" / "asan" / "ironmoor").string();
        } else if (a == "--out" && (v = value())) {
            o.out = v;
        } else if (a == "--stages" && (v = value())) {
            // "20-29" converts two numbers. "7" converts only one, so it is read again as a single
            // stage and both ends become 7.
            if (std::sscanf(v, "%d-%d", &o.firstStage, &o.lastStage) != 2) {
                if (std::sscanf(v, "%d", &o.firstStage) != 1) return Usage("--stages is A-B or N");
                o.lastStage = o.firstStage;
            }
            if (o.firstStage < 1 || o.lastStage > 100 || o.firstStage > o.lastStage)
                return Usage("stages run from 1 to 100");
        } else if (a == "--seeds" && (v = value())) {
            o.seeds = std::atoi(v);
            if (o.seeds < 1 || o.seeds > 1000) return Usage("--seeds is 1 to 1000");
        } else if (a == "--jobs" && (v = value())) {
            o.jobs = std::atoi(v);
            if (o.jobs < 1) return Usage("--jobs is 1 or more");
        } else if (a == "--game" && (v = value())) {
            o.game = v;
        } else if (a == "--assets-dir" && (v = value())) {
            o.assets = v;
        } else if (a == "--quit-after" && (v = value())) {
            o.quitAfter = std::atof(v);
            if (o.quitAfter <= 0) return Usage("--quit-after is a number of seconds");
        } else if (a == "--write-times") {
            o.writeTimes = true;
        } else if (a == "--row" && (v = value())) {
            char* end = nullptr;
            long row = std::strtol(v, &end, 10);
            // *end must be the end of the string, which refuses "5x". The range 0 to 99 is that of
            // stage - 1 for stages 1 to 100.
            if (*v == 0 || *end != 0 || row < 0 || row > 99) return Usage("--row is 0 to 99");
            o.row = static_cast<int>(row);
        } else if (a == "--players" && (v = value())) {
            o.players.clear();
            std::stringstream list(v);
            for (std::string p; std::getline(list, p, ',');) {
                if (p != "expert" && p != "human") return Usage("--players lists expert and human");
                // A player listed twice must be planned once: the scratch files are named by
                // player, stage and seed, so two equal runs would write the same files at the same
                // time.
                if (std::find(o.players.begin(), o.players.end(), p) == o.players.end()) o.players.push_back(p);
            }
            if (o.players.empty()) return Usage("--players lists expert and human");
        } else {
            return Usage(("unknown or incomplete option " + a).c_str());
        }
    }
    if (o.writeTimes && std::find(o.players.begin(), o.players.end(), "human") == o.players.end())
        return Usage("--write-times needs the human player in --players");
    if (access(o.game.c_str(), X_OK) != 0) return Usage(("cannot run the game " + o.game).c_str());
    int jobs = o.jobs ? o.jobs : UsableCpus();

    std::error_code ec;
    std::filesystem::path scratch = o.out / "scratch";
    std::filesystem::create_directories(scratch, ec);
    if (ec) return Usage(("cannot make the folder " + scratch.string()).c_str());

    auto work = report::PlanRuns(o.firstStage, o.lastStage, o.seeds, o.players, o.row);
    // The wave row as a player who went on with Next would have it stored: a settings store a
    // row, made once and copied into each run's data folder (the store syncs every write to
    // the disk, which costs a run more than the copy does).
    std::map<int, std::filesystem::path> rowStores;
    for (auto& w : work)
        if (!rowStores.count(w.row)) {
            // One store for each different row: with --row a single one serves all runs, otherwise
            // there is one a stage. The map is complete before the workers start, and they only
            // read it, so it needs no lock.
            auto store = scratch / ("prefs-row-" + std::to_string(w.row) + ".db");
            platform::Prefs::Open(store)->SetInt("State", w.row);
            rowStores[w.row] = store;
        }
    // Sized in advance so that worker i-slots never move: a worker writes only runs[i] for the
    // index it drew, without a lock.
    std::vector<report::RunRecord> runs(work.size());
    std::atomic<size_t> next{0};
    std::atomic<int> done{0};
    std::mutex printing;
    auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    char quit[32];
    std::snprintf(quit, sizeof quit, "%g", o.quitAfter);

    auto worker = [&] {
        std::error_code ec;  // each worker its own
        // fetch_add gives each index to one worker only. A worker that draws an index past the end
        // stops, so next may finish above work.size().
        for (size_t i; (i = next.fetch_add(1)) < work.size();) {
            auto [player, stage, seed, row] = work[i];
            std::string tag = player + "-" + std::to_string(stage) + "-" + std::to_string(seed);
            auto data = scratch / ("data-" + tag);
            std::filesystem::create_directories(data, ec);
            // If the folder could not be made, this copy fails too and sets ec again, so testing
            // ec once afterwards covers both steps.
            std::filesystem::copy_file(rowStores.at(row), data / "prefs.db",
                                       std::filesystem::copy_options::overwrite_existing, ec);
            // Without its store the run would face another wave: it fails instead.
            const bool stored = !ec;
            auto result = scratch / ("result-" + tag + ".json");
            auto err = scratch / ("stderr-" + tag + ".txt");
            int code = !stored ? 126
                               : RunGame({o.game, "--headless", "--autoplay", player, "--quit-on-outcome", "--stage",
                                          std::to_string(stage), "--seed", std::to_string(seed), "--quit-after", quit,
                                          "--data-dir", data.string(), "--assets-dir", o.assets.string(), "--result",
                                          result.string()},
                                         err);
            auto parsed = report::ParseResult(ReadFile(result));
            report::RunRecord r = parsed.value_or(report::RunRecord{});
            if (!parsed) r.outcome = "failed";
            // Player, stage and seed come from the plan even when the result was read, so a run
            // without a result still lands in its own stage's statistics.
            r.player = player;
            r.stage = stage;
            r.seed = seed;
            // The row the game reported wins; the planned one fills in only when the result named
            // none.
            if (r.row < 0) r.row = row;
            r.exitCode = code;
            r.sanitizer = SanitizerReport(ReadFile(err));
            runs[i] = r;
            std::filesystem::remove_all(data, ec);
            std::filesystem::remove(result, ec);
            // The error output of a bad run is kept, because the failure message at the end of
            // main points to it.
            if (!r.sanitizer && code == 0) std::filesystem::remove(err, ec);
            // done is raised inside the lock as well, so the printed counts only go up.
            std::lock_guard lock(printing);
            Progress(++done, static_cast<int>(work.size()), elapsed());
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < jobs; ++t) threads.emplace_back(worker);
    // runs may be read only after all workers have ended, since its slots are written without a
    // lock.
    for (auto& t : threads) t.join();

    std::sort(runs.begin(), runs.end(), [](const report::RunRecord& a, const report::RunRecord& b) {
        return std::tie(a.player, a.stage, a.seed) < std::tie(b.player, b.stage, b.seed);
    });
    // The order matters: Summarise makes the stage rows, ScoreAgainstCurve fills in their expected
    // values and scores, and WriteReport prints both.
    auto stages = report::Summarise(runs);
    for (auto& s : stages)
        s.obstacles = report::CountObstacles(ReadFile(o.assets / "Maps" / ("Map" + std::to_string(s.stage) + ".json")));
    report::ScoreAgainstCurve(stages);
    if (!report::WriteReport(o.out, runs, stages, commandLine, elapsed())) {
        std::fprintf(stderr, "ironmoor_report: cannot write the report into %s\n", o.out.string().c_str());
        return 1;
    }
    if (o.writeTimes) {
        std::ofstream times(o.assets / "StageTimes.json", std::ios::binary);
        times << report::MedianTimesJson(stages, "human", commandLine);
        if (!times) {
            std::fprintf(stderr, "ironmoor_report: cannot write %s\n", (o.assets / "StageTimes.json").string().c_str());
            return 1;
        }
    }
    int failures = 0;
    for (auto& r : runs)
        if (r.sanitizer || r.exitCode != 0) {
            ++failures;
            std::fprintf(stderr, "ironmoor_report: %s stage %d seed %d: %s (exit code %d), see %s\n", r.player.c_str(),
                         r.stage, r.seed, r.sanitizer ? "sanitizer report" : "the game failed", r.exitCode,
                         (scratch / ("stderr-" + r.player + "-" + std::to_string(r.stage) + "-" +
                                     std::to_string(r.seed) + ".txt"))
                             .string()
                             .c_str());
        }
    // After a failure the scratch folder stays, with the error output of the bad runs in it.
    if (!failures) std::filesystem::remove_all(scratch, ec);
    int wins = 0;
    for (auto& r : runs) wins += r.outcome == "won";
    std::fprintf(stderr, "ironmoor_report: %d of %zu runs won, %.1f s; report in %s\n", wins, runs.size(), elapsed(),
                 o.out.string().c_str());
    // Lost games do not change the exit code; only a sanitizer report or a non-zero exit code of a
    // run does.
    return failures ? 1 : 0;
}
