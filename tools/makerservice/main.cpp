// ironmoor_makerservice [--port N]: serves the maker's remote configuration, more-games lists
// and pictures on 127.0.0.1 until interrupted, and says how to start the game against it.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "MakerService.h"

namespace {
// The handler may run between any two instructions of main, so it just sets this flag; volatile
// makes the wait loop read it afresh after each wake-up.
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }
}  // namespace

int main(int argc, char** argv) {
    int port = 8765;
    for (int i = 1; i < argc; ++i) {
        // A trailing "--port" without a number fails the second test and ends in the usage line
        // with exit code 2, like any unknown argument.
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            port = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: ironmoor_makerservice [--port N]   (N = 0: any free port)\n");
            return 2;
        }
    }
    makerservice::MakerService service;
    if (!service.Start(port)) {
        std::fprintf(stderr, "ironmoor_makerservice: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    // The addresses are built after Start has succeeded, so with port 0 they show the port the
    // system picked.
    std::printf("The maker's services are up at %s\n", service.BaseUrl().c_str());
    std::printf("  remote configuration: %s\n", service.RemoteConfigUrl().c_str());
    std::printf("  two-item list (XML):  %s\n", service.XmlListUrl().c_str());
    std::printf("  three-picture list:   %s\n", service.JsonListUrl().c_str());
    std::printf("Start the game against them with:\n  scripts/play --remote-config %s\n",
                service.RemoteConfigUrl().c_str());
    // Output to a pipe or file is block-buffered; without this flush a script waiting for the
    // addresses would see nothing while the process sleeps.
    std::fflush(stdout);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!stopRequested) pause();
    service.Stop();
    return 0;
}
