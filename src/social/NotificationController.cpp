/*
 * Turns the delay text into scheduled reminders. Reschedule clears the old set, ParseDelays splits
 * the text and drops bad pieces, and SendMessage schedules one text per remaining delay.
 */
#include "social/NotificationController.h"

#include <charconv>
#include <climits>

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/services/INotifications.h"
#include "social/MessageManager.h"

std::optional<int> NotificationController::ParseHours(std::string_view piece) {
    // from_chars accepts a leading minus, so the digit test is what refuses "-3".
    if (piece.empty() || piece.front() < '0' || piece.front() > '9') return std::nullopt;
    int hours = 0;
    auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), hours);
    // "1.5" parses as 1 but stops at the dot, short of the piece's end, so it is refused; overflow
    // sets the error.
    if (error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    return hours;
}

std::vector<int> NotificationController::ParseDelays(std::string_view delays) {
    std::vector<int> hours;
    size_t start = 0;
    for (;;) {
        // "4::24" gives 4 and 24 and logs the empty middle piece; an empty text is one empty
        // piece, so it logs once.
        size_t end = delays.find(':', start);
        std::string_view piece =
            delays.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (auto h = ParseHours(piece))
            hours.push_back(*h);
        else
            platform::LogWarning("Reminder delay skipped, not a whole number of hours: \"" + std::string(piece) + "\"");
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return hours;
}

void NotificationController::SendMessage(int id, int timeDelay) {
    if (!_scheduler || id < 0 || id >= static_cast<int>(MessageManager::message.size())) return;
    int identifier = _random.Range(0, INT_MAX);
    // Widened before multiplying, because from 596524 hours up the seconds no longer fit an int.
    _scheduler->Schedule(identifier, kTitle, MessageManager::message[static_cast<size_t>(id)],
                         static_cast<int64_t>(timeDelay) * 3600, kLargeIcon);
}

void NotificationController::Reschedule(std::string_view delays) {
    if (!_scheduler) return;
    _scheduler->CancelAll();
    for (int hours : ParseDelays(delays))
        SendMessage(_random.Range(0, static_cast<int>(MessageManager::message.size())), hours);
}
