// The executable's contract: exit codes, one-line errors, and traces that replay byte for byte.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Starts the built executable through the shell and checks what a caller can see: the exit code,
// the lines on stderr and the trace file. RunGame turns a line of arguments into a Result, while
// TempDir gives the running test an empty folder for its scripts, traces and game data. Two tests
// push tables of bad arguments through that path and expect a refusal. The rest are short headless
// runs ended by --quit-after and read back for a scene, an error line or two equal traces.
struct Result {
    int code;
    std::string err;
};

// The process id and the test's name make the path, so tests running side by side in separate
// processes do not share a folder. Call it from inside a test: current_test_info() is null outside
// one.
std::filesystem::path TempDir() {
    auto dir =
        std::filesystem::temp_directory_path() / ("ironmoor-cli-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier process with the same id would bring its old settings into the
    // run, so it goes first; a missing one is no error here.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// `shell` runs before the game in the same shell (a ulimit, say).
Result RunGame(const std::string& args, const std::string& shell = "") {
    auto errFile = std::filesystem::temp_directory_path() / ("ironmoor-cli-err-" + std::to_string(::getpid()));
    // The shell splits the arguments, so a case writes '' for an empty value and ' 5' for one with
    // a leading blank. The prefix comes first because a limit set with ulimit passes on to the
    // game started after it.
    std::string cmd = shell + std::string(IRONMOOR_EXE) + " " + args + " 2>" + errFile.string() + " >/dev/null";
    int status = std::system(cmd.c_str());
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    std::filesystem::remove(errFile);
    // std::system returns a wait status, not the exit code: on Linux exit code 2 arrives as 512,
    // and WEXITSTATUS brings it back to 2.
    return {WEXITSTATUS(status), ss.str()};
}

// A file that cannot be opened reads as an empty string, so callers must check for content they
// expect.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST(CommandLine, BadInputGivesOneLineAndExitCodeTwo) {
    auto dir = TempDir();
    std::ofstream(dir / "bad.jsonl") << "{\"t\": 1, \"jump\": 1}\n";
    std::ofstream(dir / "types.jsonl") << "{\"t\": 0, \"tap\": \"x\"}\n{\"t\":0.5,\"pointer\":[1,2],\"down\":1}\n";
    std::filesystem::create_directories(dir / "folder.jsonl");
    // Opening a FIFO for reading normally waits for a writer, and none comes here: the case also
    // shows that the game refuses it and does not hang.
    ASSERT_EQ(::mkfifo((dir / "fifo.jsonl").c_str(), 0600), 0);
    struct Case {
        std::string args;
        std::string firstWords;
    } cases[] = {
        {"--no-such-option", "ironmoor: "},
        {"--stage 0", "ironmoor: "},
        {"--renderer opengl", "ironmoor: "},
        {"--headless --script /nonexistent.jsonl", "ironmoor: cannot read script /nonexistent.jsonl"},
        {"--headless --script " + (dir / "bad.jsonl").string(), "ironmoor: script line 1: expected one of"},
        {"--headless --trace /nonexistent-dir/t.jsonl", "ironmoor: cannot write the trace file"},
        {"--headless --ads sometimes", "ironmoor: "},
        {"--headless --autoplay robot", "ironmoor: --autoplay: robot not in {expert,human}"},
        {"--headless --ads-networks facebook", "ironmoor: "},
        {"--headless --ads-load -1", "ironmoor: "},
        {"--headless --ads-video 0", "ironmoor: "},
        {"--headless --script " + (dir / "types.jsonl").string(), "ironmoor: script line 2: \"down\" is true or false"},
        {"--headless --script " + (dir / "folder.jsonl").string(), "ironmoor: script " + dir.string()},
        {"--headless --script " + (dir / "fifo.jsonl").string(), "ironmoor: script " + dir.string()},
        {"--headless --quit-after nan", "ironmoor: "},
        {"--headless --quit-after inf", "ironmoor: "},
        {"--headless --quit-after 1e300", "ironmoor: "},
        {"--headless --snapshot-every nan", "ironmoor: "},
        {"--headless --screenshot a.png --at -inf", "ironmoor: "},
        {"--headless --size 1280x720garbage", "ironmoor: "},
        {"--headless --size 1280x720x3", "ironmoor: "},
        {"--headless --data-dir ''", "ironmoor: "},
        {"--headless --script ''", "ironmoor: "},
        // A seed is a decimal number of 64 bits, no sign: "-1" must not wrap round to the largest.
        {"--headless --seed -1", "ironmoor: "},
        {"--headless --seed 18446744073709551616", "ironmoor: "},
        {"--headless --seed 0x10", "ironmoor: "},
        {"--headless --seed 1.5", "ironmoor: "},
        {"--headless --seed ''", "ironmoor: "},
    };
    for (auto& c : cases) {
        // The case that tests an empty --data-dir brings the option itself; adding the folder as
        // well would give it twice.
        const bool ownFolder = c.args.find("--data-dir") != std::string::npos;
        auto r = RunGame(c.args + (ownFolder ? "" : " --data-dir " + dir.string()));
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_EQ(r.err.rfind(c.firstWords, 0), 0u) << c.args << " said: " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << " said: " << r.err;
    }
}

// Every number option takes a plain decimal in its documented range and nothing else; a file
// name may not be empty. Each refusal is one line and exit code 2.
TEST(CommandLine, BadOptionValuesAreRefusedWithOneLineAndExitCodeTwo) {
    auto dir = TempDir();
    struct Option {
        const char* name;
        std::vector<const char*> outOfRange;
    } options[] = {
        {"--stage", {"0", "101", "1.5", "-1"}},
        {"--keep-recordings", {"-1", "1001", "2.5"}},
        {"--quit-after", {"-1", "604801"}},
        {"--snapshot-every", {"-0.5", "604800.5"}},
        {"--screenshot a.png --at", {"-1", "604801"}},
        {"--ads-load", {"-1", "3601"}},
        {"--ads-video", {"0", "0.05", "3601"}},
    };
    const char* notDecimal[] = {"nan",  "inf", "-inf", "''", "0x10", "1e3", "' 5'",
                                "'5 '", "+5",  ".5",   "5.", "1,5",  "five"};
    std::vector<std::string> cases = {"--result ''", "--record ''"};
    for (const auto& option : options) {
        // Seven options with thirteen malformed values make 91 cases; the 18 out-of-range values
        // and the two empty file names bring the total to 111 runs.
        for (const char* value : notDecimal) cases.push_back(std::string(option.name) + " " + value);
        for (const char* value : option.outOfRange) cases.push_back(std::string(option.name) + " " + value);
    }
    for (const auto& args : cases) {
        auto r = RunGame("--headless --data-dir " + dir.string() + " " + args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_EQ(r.err.rfind("ironmoor: ", 0), 0u) << args << " said: " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << " said: " << r.err;
    }
    // A leading zero is decimal, not octal: stage 010 is stage 10.
    auto r = RunGame("--headless --stage 010 --quit-after 2.5 --data-dir " + dir.string() + " --trace " +
                     (dir / "t.jsonl").string());
    EXPECT_EQ(r.code, 0) << r.err;
    // Read as octal, 010 would be stage 8 and this text would be absent.
    EXPECT_NE(ReadAll(dir / "t.jsonl").find("\"Level\":10"), std::string::npos);
}

// Under a file-size limit of 16 kB (sh counts 512-byte blocks) the settings store's first writes
// past it fail: SIGXFSZ does not kill the game, which says so once and plays on.
TEST(CommandLine, AFileSizeLimitFailsTheWritesWithOneErrorLineAndTheRunGoesOn) {
    auto dir = TempDir();
    auto r = RunGame("--headless --quit-after 3 --data-dir " + dir.string(), "ulimit -f 32; ");
    EXPECT_EQ(r.code, 0) << r.err;
    size_t lines = 0;
    // Stepping one character past each match keeps find from returning the same line again; npos
    // ends the loop.
    for (size_t at = 0; (at = r.err.find("[error] Preference store: write failed", at)) != std::string::npos; ++at)
        ++lines;
    EXPECT_EQ(lines, 1u) << r.err;
}

TEST(CommandLine, HeadlessQuitAfterZeroRunsOneFrameAndSucceeds) {
    auto dir = TempDir();
    auto r = RunGame("--headless --quit-after 0 --data-dir " + dir.string() + " --trace " + (dir / "t.jsonl").string());
    EXPECT_EQ(r.code, 0) << r.err;
    auto trace = ReadAll(dir / "t.jsonl");
    EXPECT_NE(trace.find("\"kind\":\"scene\""), std::string::npos) << trace;
}

TEST(CommandLine, TheSameSeedAndScriptGiveTheSameTrace) {
    auto dir = TempDir();
    std::ofstream(dir / "s.jsonl") << "{\"t\": 1.0, \"tap\": \"buttonStart\"}\n"
                                      "{\"t\": 3.0, \"key\": \"Space\", \"down\": true}\n"
                                      "{\"t\": 3.0, \"axis\": [0, 1]}\n";
    std::string common =
        "--headless --stage 1 --seed 7 --quit-after 8 --snapshot-every 0.5 --script " + (dir / "s.jsonl").string();
    // Separate data folders keep settings saved by the first run from reaching the second.
    auto a = RunGame(common + " --data-dir " + (dir / "a").string() + " --trace " + (dir / "a.jsonl").string());
    auto b = RunGame(common + " --data-dir " + (dir / "b").string() + " --trace " + (dir / "b.jsonl").string());
    ASSERT_EQ(a.code, 0) << a.err;
    ASSERT_EQ(b.code, 0) << b.err;
    auto ta = ReadAll(dir / "a.jsonl");
    // Two missing traces would both read as empty and compare equal, so the size is checked too.
    EXPECT_GT(ta.size(), 100u);
    EXPECT_EQ(ta, ReadAll(dir / "b.jsonl"));
}
