// A windowed run of the sanitizer build on a real X server (Xvfb, started here on a display it
// picks itself): the system libraries behind the window leak nothing the leak check reports,
// so a clean run exits 0. Skipped where Xvfb is not installed (scripts/setup installs it).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/ScratchDir.h"

namespace {

class Xvfb {
public:
    Xvfb() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        _pid = ::fork();
        if (_pid == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // Xvfb writes its display number once it accepts clients; the read waits for that.
        char buffer[16] = {};
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer - 1);
        ::close(fds[0]);
        if (n > 0) {
            _display = ":";
            _display.append(buffer, static_cast<size_t>(n - (buffer[n - 1] == '\n')));
        }
    }
    ~Xvfb() {
        if (_pid <= 0) return;
        ::kill(_pid, SIGTERM);
        ::waitpid(_pid, nullptr, 0);
    }
    const std::string& Display() const { return _display; }

private:
    pid_t _pid = -1;
    std::string _display;
};

TEST(WindowedRun, ACleanWindowedRunOfTheSanitizerBuildExitsZero) {
    if (!std::filesystem::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    Xvfb server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    testing_support::ScratchDir dir("ironmoor-window-");
    // The run's own leak settings only: none of the test runner's.
    const std::string command = "env -u LSAN_OPTIONS -u SDL_VIDEODRIVER DISPLAY=" + server.Display() + " " +
                                IRONMOOR_EXE + " --quit-after 1 --data-dir " + (dir / "data").string() + " >" +
                                (dir / "out").string() + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    std::ifstream out(dir / "out");
    const std::string said((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_EQ(WEXITSTATUS(status), 0) << said.substr(said.size() > 4000 ? said.size() - 4000 : 0);
}

}  // namespace
