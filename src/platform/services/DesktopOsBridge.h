// DesktopOsBridge: the OS bridge of the Linux desktop build.
//
// Guarantees: OpenUrl accepts only http and https addresses without spaces or control
// characters, and hands them to the opener program (xdg-open) through posix_spawn as one argv
// entry: no shell ever sees the address, so nothing in it is interpreted. Quit, the frame rate
// and screen sleep are recorded for the app's main loop to read; screen sleep is applied at once
// when SDL video is up. There are no other apps and no share sheet on the desktop: IsAppInstalled
// answers false and Share copies the text to the clipboard when a window exists.
// Assumes: the opener, once started, runs on its own; children are reaped without waiting.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/IOsBridge.h"

namespace platform {

class DesktopOsBridge : public IOsBridge {
public:
    // `opener` is the program given each address (searched in PATH when it has no '/').
    explicit DesktopOsBridge(std::string packageIdentifier, std::string opener = "xdg-open");
    ~DesktopOsBridge() override;
    DesktopOsBridge(const DesktopOsBridge&) = delete;
    DesktopOsBridge& operator=(const DesktopOsBridge&) = delete;

    bool OpenUrl(const std::string& url) override;
    void Quit() override { _quitRequested = true; }
    void SetTargetFrameRate(int framesPerSecond) override { _targetFrameRate = framesPerSecond; }
    void SetScreenSleep(bool allowed) override;
    bool IsNetworkReachable() const override;
    // Answers IsNetworkReachable with a fixed value instead of asking the system (headless runs
    // must not depend on the machine's network; --offline), or asks again when empty.
    void SetReachable(std::optional<bool> reachable) { _reachable = reachable; }
    std::string PackageIdentifier() const override { return _packageIdentifier; }
    bool IsAppInstalled(const std::string&) const override { return false; }
    void Share(const std::string& subject, const std::string& text) override;
    bool IsAndroid() const override { return false; }

    // True once Quit was called.
    bool QuitRequested() const { return _quitRequested; }
    // The last frame rate set (0 until one is).
    int TargetFrameRate() const { return _targetFrameRate; }
    // The last screen sleep choice (allowed until told otherwise).
    bool ScreenSleepAllowed() const { return _screenSleepAllowed; }
    // Waits for every opener started so far to end; for tests and tools.
    void WaitForOpeners();

    // True for the addresses OpenUrl hands on: http(s)://host..., no spaces or control characters.
    static bool IsOpenableUrl(std::string_view url);

private:
    void ReapFinished();

    const std::string _packageIdentifier;
    const std::string _opener;
    std::atomic<bool> _quitRequested{false};
    int _targetFrameRate = 0;
    bool _screenSleepAllowed = true;
    std::optional<bool> _reachable;
    std::vector<pid_t> _children;
};

}  // namespace platform
