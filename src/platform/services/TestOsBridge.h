// TestOsBridge: a scripted OS bridge for tests; every call is recorded as a line of text and
// every answer comes from `script`.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/services/IOsBridge.h"

namespace platform {

class TestOsBridge : public IOsBridge {
public:
    struct Script {
        bool networkReachable = true;
        std::string packageIdentifier = "com.ironmoor.test";
        std::set<std::string> installedApps;
        bool android = false;
        // What OpenUrl answers.
        bool openUrlSucceeds = true;
    };

    Script script;

    bool OpenUrl(const std::string& url) override;
    void Quit() override;
    void SetTargetFrameRate(int framesPerSecond) override;
    void SetScreenSleep(bool allowed) override;
    bool IsNetworkReachable() const override { return script.networkReachable; }
    std::string PackageIdentifier() const override { return script.packageIdentifier; }
    bool IsAppInstalled(const std::string& package) const override { return script.installedApps.count(package) > 0; }
    void Share(const std::string& subject, const std::string& text) override;
    bool IsAndroid() const override { return script.android; }

    // Every call so far, e.g. "OpenUrl https://...", "Quit", "SetTargetFrameRate 300",
    // "SetScreenSleep 0", "Share <subject>|<text>".
    const std::vector<std::string>& Calls() const { return _calls; }
    // The addresses opened, in order.
    const std::vector<std::string>& OpenedUrls() const { return _opened; }
    // True once Quit was called.
    bool QuitRequested() const { return _quitRequested; }
    // How many times a call of exactly this text was made.
    int Count(const std::string& call) const;

private:
    std::vector<std::string> _calls;
    std::vector<std::string> _opened;
    bool _quitRequested = false;
};

}  // namespace platform
