#include "app/Script.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/Presenter.h"
#include "platform/GameObject.h"
#include "platform/InputFile.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/ui/UI.h"
#include "scenes/GameContent.h"

namespace app {

namespace {

// Numbers a line may carry: finite, and small enough to be a time, a canvas position or a stick
// deflection once narrowed to float.
constexpr double kMaxScriptNumber = 1e7;

// The bound is checked on the double, before Vec2Of narrows it to float.
bool IsPlainNumber(const nlohmann::json& v) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && std::fabs(d) <= kMaxScriptNumber;
}

// "down" is optional on a pointer line (false when absent) and required on a key line; present,
// it must be a boolean.
std::optional<bool> DownOf(const nlohmann::json& j, bool required) {
    // An empty result means a bad line, while a result holding false means "up"; callers must test
    // the optional itself and not its value.
    auto it = j.find("down");
    if (it == j.end()) return required ? std::nullopt : std::optional<bool>(false);
    if (!it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}

std::optional<platform::Vec2> Vec2Of(const nlohmann::json& v) {
    if (!v.is_array() || v.size() != 2 || !IsPlainNumber(v[0]) || !IsPlainNumber(v[1])) return std::nullopt;
    return platform::Vec2{static_cast<float>(v[0].get<double>()), static_cast<float>(v[1].get<double>())};
}

// Reads a line's structure without building any value and gives up at the first array or object
// nested past kMaxScriptNesting: a line of 5 MB of "[" ends at its ninth bracket instead of
// building millions of arrays.
class NestingCheck : public nlohmann::json_sax<nlohmann::json> {
public:
    bool tooDeep = false;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Open(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    int _depth = 0;
    bool Open() {
        tooDeep = ++_depth > kMaxScriptNesting;
        return !tooDeep;
    }
    bool Close() {
        --_depth;
        return true;
    }
};

bool NestsTooDeep(std::string_view raw) {
    // A line with no more brackets than the limit cannot nest past it (brackets inside strings
    // only make the count larger): the usual line is spared a parse of its own.
    if (std::count_if(raw.begin(), raw.end(), [](char c) { return c == '[' || c == '{'; }) <= kMaxScriptNesting)
        return false;
    NestingCheck check;
    nlohmann::json::sax_parse(raw.begin(), raw.end(), &check, nlohmann::json::input_format_t::json, false);
    return check.tooDeep;
}

// The header of a recorded run, {"seed": N, "stage": S}, names no input: 1 when raw is one (seed
// set), 0 when it is not, -1 when it is one with a seed that is not a whole number.
int ReadHeader(std::string_view raw, uint64_t& seed) {
    const auto j = nlohmann::json::parse(raw.begin(), raw.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("seed")) return 0;
    for (const char* input : {"t", "tap", "key", "pad", "stick", "axis", "pointer", "screenshot", "focus"})
        if (j.contains(input)) return 0;
    if (!j["seed"].is_number_unsigned()) return -1;
    seed = j["seed"].get<uint64_t>();
    return 1;
}

// One line; on failure returns nullopt and sets why.
std::optional<ScriptLine> ParseLine(std::string_view raw, std::string& why) {
    auto fail = [&](const char* reason) {
        why = reason;
        return std::nullopt;
    };
    const auto j = nlohmann::json::parse(raw.begin(), raw.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    const auto t = j.find("t");
    if (t == j.end() || !IsPlainNumber(*t) || t->get<double>() < 0)
        return fail("needs a time \"t\" of zero or more seconds");
    ScriptLine line;
    line.t = t->get<double>();
    if (auto tap = j.find("tap"); tap != j.end()) {
        if (!tap->is_string()) return fail("\"tap\" names a UI object");
        line.kind = ScriptLine::Kind::Tap;
        line.text = tap->get<std::string>();
    } else if (auto keyName = j.find("key"); keyName != j.end()) {
        auto key = keyName->is_string() ? platform::KeyFromName(keyName->get<std::string>()) : std::nullopt;
        if (!key) return fail("unknown key");
        auto down = DownOf(j, true);
        if (!down) return fail("a key line needs \"down\": true or false");
        line.kind = ScriptLine::Kind::Key;
        line.key = *key;
        line.down = *down;
        if (auto from = j.find("from"); from != j.end()) {
            if (*from == "pad")
                line.from = platform::Device::Gamepad;
            else if (*from != "keyboard")
                return fail("\"from\" is \"pad\" or \"keyboard\"");
        }
    } else if (auto padName = j.find("pad"); padName != j.end()) {
        auto button = padName->is_string() ? platform::PadButtonFromName(padName->get<std::string>()) : std::nullopt;
        if (!button) return fail("unknown gamepad button");
        auto down = DownOf(j, true);
        if (!down) return fail("a pad line needs \"down\": true or false");
        line.kind = ScriptLine::Kind::Pad;
        line.pad = *button;
        line.down = *down;
    } else if (auto stick = j.find("stick"); stick != j.end()) {
        auto v = Vec2Of(*stick);
        if (!v) return fail("\"stick\" is [x, y]");
        line.kind = ScriptLine::Kind::Stick;
        line.vec = *v;
    } else if (auto axis = j.find("axis"); axis != j.end()) {
        auto v = Vec2Of(*axis);
        if (!v) return fail("\"axis\" is [x, y]");
        line.kind = ScriptLine::Kind::Axis;
        line.vec = *v;
    } else if (auto pointer = j.find("pointer"); pointer != j.end()) {
        auto v = Vec2Of(*pointer);
        if (!v) return fail("\"pointer\" is [x, y]");
        auto down = DownOf(j, false);
        if (!down) return fail("\"down\" is true or false");
        int id = 0;  // the first pointer unless the line says which
        if (auto idField = j.find("id"); idField != j.end()) {
            if (!idField->is_number_integer() || idField->get<int64_t>() < 0 ||
                idField->get<int64_t>() >= platform::kMaxPointers)
                return fail("\"id\" is a pointer number from 0 to 15");
            id = static_cast<int>(idField->get<int64_t>());
        }
        line.kind = ScriptLine::Kind::Pointer;
        line.vec = *v;
        line.down = *down;
        line.pointer = id;
    } else if (auto shot = j.find("screenshot"); shot != j.end()) {
        if (!shot->is_string()) return fail("\"screenshot\" names a file");
        line.kind = ScriptLine::Kind::Screenshot;
        line.text = shot->get<std::string>();
    } else if (auto hit = j.find("hit"); hit != j.end()) {
        if (*hit != "player") return fail("\"hit\" names what is hit: \"player\"");
        line.kind = ScriptLine::Kind::Hit;
        line.text = "player";
    } else if (auto focus = j.find("focus"); focus != j.end()) {
        if (!focus->is_boolean()) return fail("\"focus\" is true or false");
        line.kind = ScriptLine::Kind::Focus;
        line.down = focus->get<bool>();
    } else {
        return fail("expected one of tap, key, pad, stick, axis, pointer, screenshot, hit, focus");
    }
    return line;
}

}  // namespace

std::optional<Script> Script::Parse(std::string_view text, std::string& error) {
    if (text.size() > kMaxScriptBytes) {
        error = "script larger than " + std::to_string(kMaxScriptBytes) + " bytes";
        return std::nullopt;
    }
    Script script;
    // Lines are read in place: the text is never copied, and only what the lines hold is kept.
    size_t number = 0;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        if (raw.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        if (NestsTooDeep(raw)) {
            error = "script line " + std::to_string(number) + ": nests arrays or objects deeper than " +
                    std::to_string(kMaxScriptNesting) + " levels";
            return std::nullopt;
        }
        if (raw.find("\"seed\"") != std::string_view::npos) {
            uint64_t seed = 0;
            int header = ReadHeader(raw, seed);
            if (header < 0) {
                error = "script line " + std::to_string(number) + ": \"seed\" is a whole number of zero or more";
                return std::nullopt;
            }
            if (header > 0) {
                script._seed = seed;
                continue;
            }
        }
        std::string why;
        auto line = ParseLine(raw, why);
        if (!line) {
            error = "script line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        }
        script._lines.push_back(std::move(*line));
    }
    script._lines.shrink_to_fit();
    std::stable_sort(script._lines.begin(), script._lines.end(),
                     [](const ScriptLine& a, const ScriptLine& b) { return a.t < b.t; });
    return script;
}

std::optional<Script> Script::Load(const std::string& path, std::string& error) {
    std::string text;
    switch (platform::ReadInputFile(path, kMaxScriptBytes, text)) {
        case platform::InputFileStatus::Ok: return Parse(text, error);
        case platform::InputFileStatus::NotRegular: error = "script " + path + " is not a regular file"; break;
        case platform::InputFileStatus::TooLarge:
            error = "script " + path + " is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
            break;
        case platform::InputFileStatus::Unreadable: error = "cannot read script " + path; break;
    }
    return std::nullopt;
}

void Script::Deflect(platform::World& world, platform::Vec2 axis) {
    // The sticks are looked up afresh on each call, so no pointer to one is kept across a scene
    // load.
    for (auto* stick : world.FindObjectsOfType<platform::Joystick>()) stick->SetAxis(axis);
}

void Script::Apply(platform::World& world, double rt, std::vector<std::string>& shots) {
    while (_next < _lines.size() && _lines[_next].t <= rt + 1e-9) {
        const ScriptLine& line = _lines[_next++];
        switch (line.kind) {
            case ScriptLine::Kind::Tap:
                if (!TapUiObject(world, line.text)) platform::LogWarning("script: nothing to tap named " + line.text);
                break;
            case ScriptLine::Kind::Key: world.InputState().QueueKey(line.key, line.down, line.from); break;
            case ScriptLine::Kind::Pad: world.InputState().QueuePadButton(line.pad, line.down); break;
            case ScriptLine::Kind::Stick: world.InputState().QueueStick(line.vec); break;
            case ScriptLine::Kind::Axis:
                world.InputState().NoteAxis(line.vec);
                _axis = line.vec;
                if (line.vec.x == 0 && line.vec.y == 0) {
                    Deflect(world, line.vec);
                    _axis.reset();
                }
                break;
            case ScriptLine::Kind::Pointer: {
                // A pointer already down that is said to be down again has moved: that is a drag.
                using Type = platform::PointerEvent::Type;
                bool& wasDown = _pointerDown[static_cast<size_t>(line.pointer)];
                Type type = !line.down ? Type::Up : (wasDown ? Type::Move : Type::Down);
                wasDown = line.down;
                world.InputState().QueuePointer({type, line.vec, line.pointer});
                break;
            }
            case ScriptLine::Kind::Screenshot: shots.push_back(line.text); break;
            case ScriptLine::Kind::Hit:
                if (!scenes::HitPlayer(world)) platform::LogWarning("script: no player tank to hit");
                break;
            case ScriptLine::Kind::Focus:
                // As the window layer does: what the pointers hold is let go before the game hears.
                if (!line.down) {
                    for (int id = 0; id < platform::kMaxPointers; ++id)
                        if (std::exchange(_pointerDown[static_cast<size_t>(id)], false))
                            world.InputState().QueuePointer({platform::PointerEvent::Type::Up, {-1, -1}, id});
                }
                world.InputState().QueueFocus(line.down);
                scenes::OnFocusChanged(world, line.down);
                break;
        }
    }
    // A held deflection holds through scene loads: sticks built later are deflected too.
    if (_axis) Deflect(world, *_axis);
}

}  // namespace app
