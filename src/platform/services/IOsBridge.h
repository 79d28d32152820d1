// IOsBridge: what the game asks of the operating system: web addresses, quitting, frame rate,
// screen sleep, connectivity, its own identity, other installed apps and the share sheet.
#pragma once

#include <string>

namespace platform {

class IOsBridge {
public:
    virtual ~IOsBridge() = default;

    // Opens a web or store address in the system's browser or store app; false when refused or failed.
    virtual bool OpenUrl(const std::string& url) = 0;
    // Asks the application to end after the current frame.
    virtual void Quit() = 0;
    // Sets the frame rate the main loop aims for.
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
    // Allows or prevents the screen from dimming and sleeping while the game runs.
    virtual void SetScreenSleep(bool allowed) = 0;
    // True when some network is reachable (not a promise that a given host answers).
    virtual bool IsNetworkReachable() const = 0;
    // The application's own package identifier (e.g. "com.maker.game").
    virtual std::string PackageIdentifier() const = 0;
    // True when another app with this package identifier is installed and can be launched.
    virtual bool IsAppInstalled(const std::string& package) const = 0;
    // Hands a subject and a text to the system's share action.
    virtual void Share(const std::string& subject, const std::string& text) = 0;
    // True on the phone build, where the share action exists.
    virtual bool IsAndroid() const = 0;
};

}  // namespace platform
