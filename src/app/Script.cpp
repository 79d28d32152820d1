#include "app/Script.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Presenter.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/ui/UI.h"

namespace app {

std::optional<Script> Script::Parse(const std::string& text, std::string& error) {
    Script script;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        if (raw.find_first_not_of(" \t\r") == std::string::npos) continue;
        auto fail = [&](const std::string& why) {
            error = "script line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        auto j = nlohmann::json::parse(raw, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
        if (j.contains("seed") && !j.contains("tap") && !j.contains("key") && !j.contains("axis") &&
            !j.contains("pointer") && !j.contains("screenshot")) {
            // The header of a recorded run: the seed it was played with (and its stage).
            if (!j["seed"].is_number_unsigned()) return fail("\"seed\" is a whole number of zero or more");
            script._seed = j["seed"].get<uint64_t>();
            continue;
        }
        if (!j.contains("t") || !j["t"].is_number() || j["t"].get<double>() < 0)
            return fail("needs a time \"t\" of zero or more seconds");
        ScriptLine line;
        line.t = j["t"].get<double>();
        auto vec2 = [&](const nlohmann::json& v) -> std::optional<platform::Vec2> {
            if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return std::nullopt;
            return platform::Vec2{v[0].get<float>(), v[1].get<float>()};
        };
        if (j.contains("tap")) {
            if (!j["tap"].is_string()) return fail("\"tap\" names a UI object");
            line.kind = ScriptLine::Kind::Tap;
            line.text = j["tap"].get<std::string>();
        } else if (j.contains("key")) {
            auto key = j["key"].is_string() ? platform::KeyFromName(j["key"].get<std::string>()) : std::nullopt;
            if (!key) return fail("unknown key");
            if (!j.contains("down") || !j["down"].is_boolean()) return fail("a key line needs \"down\": true or false");
            line.kind = ScriptLine::Kind::Key;
            line.key = *key;
            line.down = j["down"].get<bool>();
        } else if (j.contains("axis")) {
            auto v = vec2(j["axis"]);
            if (!v) return fail("\"axis\" is [x, y]");
            line.kind = ScriptLine::Kind::Axis;
            line.vec = *v;
        } else if (j.contains("pointer")) {
            auto v = vec2(j["pointer"]);
            if (!v) return fail("\"pointer\" is [x, y]");
            line.kind = ScriptLine::Kind::Pointer;
            line.vec = *v;
            line.down = j.value("down", false);
        } else if (j.contains("screenshot")) {
            if (!j["screenshot"].is_string()) return fail("\"screenshot\" names a file");
            line.kind = ScriptLine::Kind::Screenshot;
            line.text = j["screenshot"].get<std::string>();
        } else {
            return fail("expected one of tap, key, axis, pointer, screenshot");
        }
        script._lines.push_back(std::move(line));
    }
    std::stable_sort(script._lines.begin(), script._lines.end(),
                     [](const ScriptLine& a, const ScriptLine& b) { return a.t < b.t; });
    return script;
}

std::optional<Script> Script::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read script " + path;
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), error);
}

void Script::Deflect(platform::World& world, platform::Vec2 axis) {
    for (auto* stick : world.FindObjectsOfType<platform::Joystick>()) stick->SetAxis(axis);
}

void Script::Apply(platform::World& world, double rt, std::vector<std::string>& shots) {
    while (_next < _lines.size() && _lines[_next].t <= rt + 1e-9) {
        const ScriptLine& line = _lines[_next++];
        switch (line.kind) {
            case ScriptLine::Kind::Tap:
                if (!TapUiObject(world, line.text)) platform::LogWarning("script: nothing to tap named " + line.text);
                break;
            case ScriptLine::Kind::Key: world.InputState().QueueKey(line.key, line.down); break;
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
                Type type = !line.down ? Type::Up : (_pointerDown ? Type::Move : Type::Down);
                _pointerDown = line.down;
                world.InputState().QueuePointer({type, line.vec});
                break;
            }
            case ScriptLine::Kind::Screenshot: shots.push_back(line.text); break;
        }
    }
    // A held deflection holds through scene loads: sticks built later are deflected too.
    if (_axis) Deflect(world, *_axis);
}

}  // namespace app
