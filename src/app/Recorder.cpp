#include "app/Recorder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <nlohmann/json.hpp>

namespace app {
namespace {

std::string Body(const nlohmann::json& j) {
    // Without the braces: the time goes first when the line is stamped.
    std::string text = j.dump();
    // dump() without an indent adds no outer whitespace, so the braces are exactly the first and
    // last characters: {"tap":"x"} becomes "tap":"x".
    return text.substr(1, text.size() - 2);
}

nlohmann::json Pair(platform::Vec2 v) { return nlohmann::json::array({v.x, v.y}); }

}  // namespace

Recorder::~Recorder() {
    if (_file) std::fclose(_file);
}

bool Recorder::Open(const std::filesystem::path& file, uint64_t seed, std::optional<int> stage) {
    std::error_code ec;
    // A failure here is ignored because the fopen below then fails and reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    _file = std::fopen(file.string().c_str(), "w");
    if (!_file) return false;
    nlohmann::json header = {{"seed", seed}};
    if (stage) header["stage"] = *stage;
    std::string text = header.dump() + "\n";
    std::fwrite(text.data(), 1, text.size(), _file);
    std::fflush(_file);
    return true;
}

void Recorder::Stamp(double rt) {
    if (!_file || _pending.empty()) return;
    std::string t = nlohmann::json(rt).dump();
    std::string out;
    for (auto& body : _pending) out += "{\"t\":" + t + "," + body + "}\n";
    _pending.clear();
    std::fwrite(out.data(), 1, out.size(), _file);
    std::fflush(_file);
}

void Recorder::OnKey(platform::Key key, bool down, platform::Device from) {
    auto name = platform::KeyName(key);
    if (name.empty()) return;
    nlohmann::json line = {{"key", std::string(name)}, {"down", down}};
    // A pad holds its keys apart from the keyboard's; the keyboard's lines stay as they were.
    if (from == platform::Device::Gamepad) line["from"] = "pad";
    _pending.push_back(Body(line));
}

void Recorder::OnPointer(const platform::PointerEvent& e) {
    using Type = platform::PointerEvent::Type;
    // The id indexes _pointerDown, so it has to be in range before the next line.
    if (e.id < 0 || e.id >= platform::kMaxPointers) return;
    bool& wasDown = _pointerDown[static_cast<size_t>(e.id)];
    if (e.type == Type::Move && !wasDown) return;
    bool down = e.type != Type::Up;
    // A second press while one is held replays as a move: the script reader knows only down/up.
    wasDown = down;
    nlohmann::json line = {{"pointer", Pair(e.position)}, {"down", down}};
    // The first pointer's lines stay as they always were; the others name theirs.
    if (e.id != 0) line["id"] = e.id;
    _pending.push_back(Body(line));
}

void Recorder::OnTap(std::string_view name) { _pending.push_back(Body({{"tap", std::string(name)}})); }

void Recorder::OnAxis(platform::Vec2 axis) { _pending.push_back(Body({{"axis", Pair(axis)}})); }

void Recorder::OnFocus(bool focused) { _pending.push_back(Body({{"focus", focused}})); }

void Recorder::Prune(const std::filesystem::path& folder, int keep) {
    std::error_code ec;
    std::vector<std::filesystem::path> runs;
    for (auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        auto name = entry.path().filename().string();
        if (name.rfind("run-", 0) == 0 && entry.path().extension() == ".jsonl") runs.push_back(entry.path());
    }
    std::sort(runs.begin(), runs.end());
    // Adding keep to i avoids an unsigned subtraction that would wrap when there are fewer files
    // than keep. With five runs and keep 3, indexes 0 and 1 are removed; a negative keep counts as
    // zero.
    for (size_t i = 0; i + static_cast<size_t>(std::max(keep, 0)) < runs.size(); ++i)
        std::filesystem::remove(runs[i], ec);
}

std::filesystem::path Recorder::NewRunFile(const std::filesystem::path& folder) {
    // Numbered after the newest one there, so that names sort in the order the runs began.
    long last = 0;
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        auto name = entry.path().filename().string();
        // strtol stops at the dash after the number, so "run-000012-..." gives 12 and the new file
        // gets 000013; a missing folder leaves last at 0 and numbering starts at 000001.
        if (name.rfind("run-", 0) == 0) last = std::max(last, std::strtol(name.c_str() + 4, nullptr, 10));
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    char name[64];
    std::snprintf(name, sizeof name, "run-%06ld-%s.jsonl", last + 1, stamp);
    return folder / name;
}

}  // namespace app
