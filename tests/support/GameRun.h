// Whole runs of the game's executable, headless, on a scratch folder of the running test's own,
// read back from their traces (one JSON object a line).
//
// Guarantees: every run's stderr is dropped and its exit code kept (-1 when it did not exit of
// itself, a signal say); a trace that was never written reads as no lines. Assumes: the test
// target defines IRONMOOR_EXE, the path of the game's executable.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ScratchDir.h"

namespace testing_support {

class GameRunTest : public ::testing::Test {
protected:
    using json = nlohmann::json;

    explicit GameRunTest(const std::string& prefix) : scratch(prefix), dir(scratch.Path()) {}

    // Runs `ironmoor --headless ARGS`; returns its exit code.
    static int Exec(const std::string& args) {
        const std::string cmd = std::string(IRONMOOR_EXE) + " --headless " + args + " 2>/dev/null";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Runs the game on the data folder dir/data with these script lines; returns the trace and
    // keeps the exit code in `exitCode`.
    std::vector<json> Run(const std::string& args, const std::string& script = "") {
        std::ofstream(dir / "s.jsonl") << script;
        exitCode = Exec("--data-dir " + (dir / "data").string() + " --script " + (dir / "s.jsonl").string() +
                        " --trace " + (dir / "t.jsonl").string() + " " + args);
        return ReadLines(dir / "t.jsonl");
    }
    static std::vector<json> ReadLines(const std::filesystem::path& file) {
        std::vector<json> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
        return lines;
    }
    static std::vector<json> Kind(const std::vector<json>& trace, const std::string& kind) {
        std::vector<json> out;
        for (auto& l : trace)
            if (l["kind"] == kind) out.push_back(l);
        return out;
    }
    // When the log line was written, on the trace's clock: "t" game time, "rt" real time.
    static std::vector<double> LogTimes(const std::vector<json>& trace, const std::string& text,
                                        const char* clock = "t") {
        std::vector<double> out;
        for (auto& l : trace)
            if (l["kind"] == "log" && l["text"] == text) out.push_back(l[clock].get<double>());
        return out;
    }

    ScratchDir scratch;
    const std::filesystem::path& dir;
    int exitCode = -1;
};

}  // namespace testing_support
