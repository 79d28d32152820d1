// AdNotice: how the ad flows show their one-button notices ("No internet connection...",
// "you have to watch until ending video", ...). The ads never reach the popups themselves; the
// scene builders hand in a handler that opens the confirmation popup.
//
// Guarantees: every notice is also written as a warning log line "<title>: <message>", so a trace
// shows it whether or not a popup is wired; with no handler that line is all there is.
// An empty button label asks for the popup's own default label.
#pragma once

#include <functional>
#include <string>

#include "platform/ProcessStatics.h"

class AdNotice {
public:
    using Handler =
        std::function<void(const std::string& title, const std::string& message, const std::string& button)>;

    static void SetHandler(Handler handler) { _handler = std::move(handler); }
    static void Show(const std::string& title, const std::string& message, const std::string& button);

private:
    static inline Handler _handler;
    static inline const bool _resetHandler = platform::ProcessStatics::Register("AdNotice::_handler", _handler);
};
