// Checks run in a child process of the test, for what a test must not do to its own process:
// lose the right to write files (as root, by becoming "nobody"), or live under a file-size limit.
//
// Guarantees: the child runs `body` and hands its text back through a pipe; the parent waits for
// it and appends "child failed with status N" when it did not exit of itself with 0 (a signal, a
// failed set-up). The child leaves with _exit: no test teardown or leak check runs twice.
// Assumes: the body does only what a forked child of a threaded process may (no waiting on other
// threads of the parent).
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

namespace testing_support {

// Runs `body` in a child after `setUp` (which, failing, ends the child with status 3).
inline std::string InChild(const std::function<bool()>& setUp, const std::function<std::string()>& body) {
    int out[2];
    if (::pipe(out) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        if (!setUp()) ::_exit(3);
        const std::string said = body();
        if (::write(out[1], said.data(), said.size()) != static_cast<ssize_t>(said.size())) ::_exit(4);
        ::_exit(0);
    }
    ::close(out[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) said += "child failed with status " + std::to_string(status);
    return said;
}

// Runs `body` in a child that cannot write `folder` nor `file` in it (when given): as root (who may
// write any file) the child drops to the "nobody" user; otherwise they are made read-only for the
// child's run.
inline std::string InReadOnlyChild(const std::filesystem::path& folder, const std::filesystem::path& file,
                                   const std::function<std::string()>& body) {
    namespace fs = std::filesystem;
    if (::geteuid() != 0) {
        if (!file.empty()) fs::permissions(file, fs::perms::owner_read);
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    } else {
        // Root's folders may be walked and read by others, not written.
        for (auto p = folder; p != fs::temp_directory_path() && p.has_parent_path(); p = p.parent_path())
            fs::permissions(p, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
        if (!file.empty()) fs::permissions(file, fs::perms::others_read, fs::perm_options::add);
    }
    const std::string said =
        InChild([] { return ::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0); }, body);
    if (::geteuid() != 0) {
        fs::permissions(folder, fs::perms::owner_all);
        if (!file.empty()) fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    }
    return said;
}

// Runs `body` in a child whose files may not grow past `bytes` (RLIMIT_FSIZE, soft limit only:
// the body may raise it again). The child ignores SIGXFSZ, as the game does, so a write past the
// limit fails instead of killing it.
inline std::string InFileSizeLimitedChild(rlim_t bytes, const std::function<std::string()>& body) {
    return InChild(
        [bytes] {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
            limit.rlim_cur = bytes;
            return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        },
        body);
}

}  // namespace testing_support
