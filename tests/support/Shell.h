// Shell: runs a command line through the shell and reads back its exit code and its output
// (standard output and standard error, in the order written), for the tests of the checks that
// are scripts or builds.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testing_support {

struct ShellRun {
    int code;  // -1 when the command could not run or did not exit
    std::string out;
};

inline ShellRun Shell(const std::string& cmd) {
    ShellRun result{-1, {}};
    FILE* pipe = ::popen((cmd + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) result.out.append(buffer, n);
    int status = ::pclose(pipe);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace testing_support
