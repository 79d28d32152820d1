// FileNotifications: a JSON array of {"id", "title", "text", "dueAt", "icon"} objects.
//
// Guarantees: a damaged or foreign file reads as an empty schedule (and is replaced at the next
// change); entries with missing or mistyped fields are skipped.
#include "platform/services/FileNotifications.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>

#include "platform/DataFolder.h"
#include "platform/InputFile.h"
#include "platform/Log.h"
#include "platform/services/WallClock.h"

namespace platform {
// Keeps the list of reminders in memory and mirrors it to a JSON file. The constructor loads the
// file through Parse, and an unreadable file gives an empty list without a warning, while other
// failures are logged. CancelAll and Schedule change the list first and then call Save, which
// writes the whole list again, so file and memory agree after each successful write.
FileNotifications::FileNotifications(std::filesystem::path file, Clock clock)
    : _file(std::move(file)), _clock(clock ? std::move(clock) : Clock(&SystemSeconds)) {
    std::string text;
    const InputFileStatus status = ReadInputFile(_file, kMaxFileBytes, text);
    if (status == InputFileStatus::Ok)
        _scheduled = Parse(text);
    else if (status != InputFileStatus::Unreadable)
        LogWarning("Notification schedule " + _file.string() + " " + DescribeInputFileStatus(status, kMaxFileBytes) +
                   "; starting with none");
}

std::vector<ScheduledNotification> FileNotifications::Parse(std::string_view text) {
    std::vector<ScheduledNotification> scheduled;
    // The last argument turns exceptions off: broken text gives a discarded value, which fails the
    // array check below.
    const nlohmann::json list = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (!list.is_array()) return scheduled;
    for (const auto& entry : list) {
        if (!entry.is_object()) continue;
        const auto id = entry.find("id"), title = entry.find("title"), text = entry.find("text"),
                   dueAt = entry.find("dueAt"), icon = entry.find("icon");
        // Types are checked before any get call, because get throws on a mismatch. One bad entry
        // is skipped and the rest still load.
        if (id == entry.end() || !id->is_number_integer() || title == entry.end() || !title->is_string() ||
            text == entry.end() || !text->is_string() || dueAt == entry.end() || !dueAt->is_number_integer() ||
            icon == entry.end() || !icon->is_string())
            continue;
        // Ids are ints; a larger number is no reminder of ours.
        if (!id->is_number_integer() || (id->is_number_unsigned() && id->get<uint64_t>() > INT32_MAX) ||
            (!id->is_number_unsigned() && (id->get<int64_t>() < INT32_MIN || id->get<int64_t>() > INT32_MAX)))
            continue;
        // The parser stores non-negative integers as unsigned, so 9223372036854775808 would not
        // fit the signed due time.
        if (dueAt->is_number_unsigned() && dueAt->get<uint64_t>() > INT64_MAX) continue;
        scheduled.push_back({id->get<int>(), title->get<std::string>(), text->get<std::string>(), dueAt->get<int64_t>(),
                             icon->get<std::string>()});
    }
    return scheduled;
}

void FileNotifications::CancelAll() {
    _scheduled.clear();
    Save();
}

void FileNotifications::Schedule(int id, const std::string& title, const std::string& text, int64_t delaySeconds,
                                 const std::string& iconName) {
    // Scheduling an id again replaces its reminder and moves it to the end of the list. Parse does
    // not look for repeated ids, so this removes all entries that share it.
    std::erase_if(_scheduled, [id](const ScheduledNotification& n) { return n.id == id; });
    // The delay becomes an absolute time, which stays right across restarts: a clock at 1700000000
    // and a delay of 3600 store 1700003600.
    _scheduled.push_back({id, title, text, _clock() + delaySeconds, iconName});
    Save();
}

void FileNotifications::Save() const {
    // Starting from an explicit array makes an empty schedule save as "[]", which loads again as a
    // valid empty list.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& n : _scheduled)
        list.push_back({{"id", n.id}, {"title", n.title}, {"text", n.text}, {"dueAt", n.dueAt}, {"icon", n.iconName}});
    // Invalid UTF-8 in a title or text is replaced, where the default handler would throw.
    const std::string text = list.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!DataFolder::WriteFileAtomically(_file, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())))
        _throttle.Write(LogLevel::Error, "save", "Notification schedule not saved: cannot write " + _file.string());
}

}  // namespace platform
