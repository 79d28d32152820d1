/*
 * Turns each action into a line of text in a call log, with opened addresses and the quit request
 * also kept apart for direct checks. Queries answered from the script add no line.
 */
#include "platform/services/TestOsBridge.h"

#include <algorithm>

namespace platform {

// Records the address even when the script makes the call report failure.
bool TestOsBridge::OpenUrl(const std::string& url) {
    _calls.push_back("OpenUrl " + url);
    _opened.push_back(url);
    return script.openUrlSucceeds;
}

void TestOsBridge::Quit() {
    _calls.push_back("Quit");
    _quitRequested = true;
}

void TestOsBridge::SetTargetFrameRate(int framesPerSecond) {
    _calls.push_back("SetTargetFrameRate " + std::to_string(framesPerSecond));
}

void TestOsBridge::SetScreenSleep(bool allowed) {
    _calls.push_back(std::string("SetScreenSleep ") + (allowed ? "1" : "0"));
}

void TestOsBridge::Share(const std::string& subject, const std::string& text) {
    _calls.push_back("Share " + subject + "|" + text);
}

int TestOsBridge::Count(const std::string& call) const {
    return static_cast<int>(std::count(_calls.begin(), _calls.end(), call));
}

}  // namespace platform
