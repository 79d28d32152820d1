#include "ads/AdNotice.h"

#include "platform/Log.h"

void AdNotice::Show(const std::string& title, const std::string& message, const std::string& button) {
    platform::LogWarning(title + ": " + message);
    // A copy: the handler may open a popup whose set-up replaces the handler.
    if (Handler handler = _handler) handler(title, message, button);
}
