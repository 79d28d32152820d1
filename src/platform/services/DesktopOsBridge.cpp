// DesktopOsBridge: posix_spawn for addresses, getifaddrs for reachability.
//
// Guarantees: the opener's standard input is /dev/null, so it can never read the game's input;
// a failure to start it is logged as a warning and reported as false. Reachability means an
// interface other than loopback is up and running with an IPv4 or IPv6 address.
#include "platform/services/DesktopOsBridge.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>

#include "platform/Log.h"
#include "platform/SdlFunctions.h"

// Vets web addresses, starts an opener process for each accepted one, and answers questions about
// screen sleep, reachability and sharing. OpenUrl first collects openers that have ended, then
// checks the address, spawns the program and keeps its process id. Those ids stay in one list
// until a reap finds the child gone or WaitForOpeners blocks for it. The SDL calls are made only
// when SDL is loaded and its video part is running.
extern char** environ;

namespace platform {
namespace {

std::string LowerScheme(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (char c : url.substr(0, colon)) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
        scheme.push_back(static_cast<char>(std::tolower(u)));
    }
    return std::isalpha(static_cast<unsigned char>(scheme[0])) ? scheme : std::string();
}

}  // namespace

DesktopOsBridge::DesktopOsBridge(std::string packageIdentifier, std::string opener)
    : _packageIdentifier(std::move(packageIdentifier)), _opener(std::move(opener)) {}

DesktopOsBridge::~DesktopOsBridge() { ReapFinished(); }

bool DesktopOsBridge::IsOpenableUrl(std::string_view url) {
    // The unsigned cast keeps bytes from 0x80 up, as in UTF-8 text, from counting as negative and
    // being refused as control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    const std::string scheme = LowerScheme(url);
    // Store addresses ("market:") have no handler on the desktop; the store's web pages serve.
    if (scheme != "http" && scheme != "https") return false;
    const std::string_view rest = url.substr(scheme.size() + 1);
    return rest.size() > 2 && rest.substr(0, 2) == "//" && rest[2] != '/';
}

bool DesktopOsBridge::OpenUrl(const std::string& url) {
    ReapFinished();
    if (!IsOpenableUrl(url)) {
        LogWarning("Refused to open the address " + url);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The argv array needs writable char pointers, so both strings are copied into locals that
    // outlive the spawn call.
    std::string program = _opener;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // The error number is the return value, not errno, which is why strerror gets rc.
    const int rc = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        LogWarning("Cannot open the address " + url + ": " + _opener + " did not start (" + std::strerror(rc) + ")");
        return false;
    }
    _children.push_back(child);
    return true;
}

void DesktopOsBridge::ReapFinished() {
    // With WNOHANG, waitpid returns 0 only while the child still runs, so that id is kept. An
    // ended child, or one that can no longer be waited for, is dropped.
    std::erase_if(_children, [](pid_t child) { return ::waitpid(child, nullptr, WNOHANG) != 0; });
}

void DesktopOsBridge::WaitForOpeners() {
    for (pid_t child : _children) ::waitpid(child, nullptr, 0);
    _children.clear();
}

void DesktopOsBridge::SetScreenSleep(bool allowed) {
    _screenSleepAllowed = allowed;
    auto* sdl = SdlIfLoaded();
    if (!sdl || sdl->SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (allowed)
        sdl->SDL_EnableScreenSaver();
    else
        sdl->SDL_DisableScreenSaver();
}

bool DesktopOsBridge::IsNetworkReachable() const {
    if (_reachable) return *_reachable;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    bool reachable = false;
    for (const ifaddrs* entry = list; entry && !reachable; entry = entry->ifa_next) {
        // An interface without an address is listed with a null pointer here.
        if (!entry->ifa_addr) continue;
        const int family = entry->ifa_addr->sa_family;
        const unsigned flags = entry->ifa_flags;
        reachable = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
                    !(flags & IFF_LOOPBACK);
    }
    ::freeifaddrs(list);
    return reachable;
}

void DesktopOsBridge::Share(const std::string& subject, const std::string& text) {
    auto* sdl = SdlIfLoaded();
    if (!sdl || sdl->SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    sdl->SDL_SetClipboardText((subject + "\n" + text).c_str());
}

}  // namespace platform
