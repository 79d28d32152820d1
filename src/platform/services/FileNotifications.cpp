// FileNotifications: a JSON array of {"id", "title", "text", "dueAt", "icon"} objects.
//
// Guarantees: a damaged or foreign file reads as an empty schedule (and is replaced at the next
// change); entries with missing or mistyped fields are skipped.
#include "platform/services/FileNotifications.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "platform/services/WallClock.h"

namespace platform {
FileNotifications::FileNotifications(std::filesystem::path file, Clock clock)
    : _file(std::move(file)), _clock(clock ? std::move(clock) : Clock(&SystemSeconds)) {
    const auto bytes = DataFolder::ReadWholeFile(_file);
    if (!bytes) return;
    const nlohmann::json list = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!list.is_array()) return;
    for (const auto& entry : list) {
        if (!entry.is_object()) continue;
        const auto id = entry.find("id"), title = entry.find("title"), text = entry.find("text"),
                   dueAt = entry.find("dueAt"), icon = entry.find("icon");
        if (id == entry.end() || !id->is_number_integer() || title == entry.end() || !title->is_string() ||
            text == entry.end() || !text->is_string() || dueAt == entry.end() || !dueAt->is_number_integer() ||
            icon == entry.end() || !icon->is_string())
            continue;
        _scheduled.push_back({id->get<int>(), title->get<std::string>(), text->get<std::string>(),
                              dueAt->get<int64_t>(), icon->get<std::string>()});
    }
}

void FileNotifications::CancelAll() {
    _scheduled.clear();
    Save();
}

void FileNotifications::Schedule(int id, const std::string& title, const std::string& text, int64_t delaySeconds,
                                 const std::string& iconName) {
    std::erase_if(_scheduled, [id](const ScheduledNotification& n) { return n.id == id; });
    _scheduled.push_back({id, title, text, _clock() + delaySeconds, iconName});
    Save();
}

void FileNotifications::Save() const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& n : _scheduled)
        list.push_back({{"id", n.id}, {"title", n.title}, {"text", n.text}, {"dueAt", n.dueAt}, {"icon", n.iconName}});
    const std::string text = list.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!DataFolder::WriteFileAtomically(_file, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())))
        LogWarning("Notification schedule not saved: cannot write " + _file.string());
}

}  // namespace platform
