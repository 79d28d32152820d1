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
#include "scenes/GameContent.h"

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
        } else if (j.contains("pad")) {
            auto button =
                j["pad"].is_string() ? platform::PadButtonFromName(j["pad"].get<std::string>()) : std::nullopt;
            if (!button) return fail("unknown gamepad button");
            if (!j.contains("down") || !j["down"].is_boolean()) return fail("a pad line needs \"down\": true or false");
            line.kind = ScriptLine::Kind::Pad;
            line.pad = *button;
            line.down = j["down"].get<bool>();
        } else if (j.contains("stick")) {
            auto v = vec2(j["stick"]);
            if (!v) return fail("\"stick\" is [x, y]");
            line.kind = ScriptLine::Kind::Stick;
            line.vec = *v;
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
        } else if (j.contains("hit")) {
            if (j["hit"] != "player") return fail("\"hit\" names what is hit: \"player\"");
            line.kind = ScriptLine::Kind::Hit;
            line.text = "player";
        } else {
            return fail("expected one of tap, key, pad, stick, axis, pointer, screenshot, hit");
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
            case ScriptLine::Kind::Pad: world.InputState().QueuePadButton(line.pad, line.down); break;
            case ScriptLine::Kind::Stick: world.InputState().QueueStick(line.vec); break;
            case ScriptLine::Kind::Axis:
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
            case ScriptLine::Kind::Hit:
                if (!scenes::HitPlayer(world)) platform::LogWarning("script: no player tank to hit");
                break;
        }
    }
    // A held deflection holds through scene loads: sticks built later are deflected too.
    if (_axis) Deflect(world, *_axis);
}

}  // namespace app
