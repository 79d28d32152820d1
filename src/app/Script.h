// Script: timed input for a run, read from JSON lines.
//
//   {"t": 1.5, "tap": "buttonStart"}            press and release on that UI object's centre
//   {"t": 2, "key": "Space", "down": true}      a key goes down (or up); with "from": "pad" it
//                                                 is the gamepad's (as a recording writes the
//                                                 pad's buttons and stick), held apart from the
//                                                 keyboard's
//   {"t": 2, "pad": "A", "down": true}          a gamepad button goes down (or up): A, B, Back,
//                                                 Start, DPadUp, DPadDown, DPadLeft, DPadRight
//   {"t": 2, "stick": [0, 1]}                    the gamepad's left stick (x right, y up, -1..1)
//                                                 until the next stick line
//   {"t": 2, "axis": [0, 1]}                     deflect the joystick until the next axis line
//   {"t": 3, "pointer": [640, 360], "down": true} pointer in reference-canvas pixels (top-left 0,0);
//                                                 down again while down moves it (a drag)
//   {"t": 3, "pointer": [900, 600], "down": true, "id": 1}
//                                                 another finger (0..15; without an id: 0, the
//                                                 first pointer), pressing and dragging on its own
//   {"t": 4, "screenshot": "a.png"}              write the frame rendered at that time
//   {"t": 9, "hit": "player"}                    an enemy bullet hits the player's tank (as in
//                                                 play: the shield holds, the last life ends)
//   {"t": 5, "focus": false}                     the window loses (false) or regains (true) the
//                                                 focus, as a window manager or a browser tab says
//   {"seed": 7, "stage": 1}                      a recorded run's header: its seed (and stage)
//
// `t` is real seconds since start. Lines are applied in time order (stable for equal times)
// before the first frame whose real time has reached them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"

namespace platform {
class World;
}

namespace app {

// A script of an hour of play with an input every frame is about ten megabytes.
inline constexpr size_t kMaxScriptBytes = 16 * 1024 * 1024;
// The deepest nesting of arrays and objects a line may have (a line needs two: an object holding
// a pair). Checked before the line's values are built, so parsing costs time and memory in
// proportion to the script's bytes, whatever they hold.
inline constexpr int kMaxScriptNesting = 8;

struct ScriptLine {
    double t = 0;
    enum class Kind { Tap, Key, Axis, Pointer, Screenshot, Pad, Stick, Hit, Focus } kind = Kind::Tap;
    std::string text;  // tap target or screenshot file
    platform::Key key = platform::Key::Space;
    platform::PadButton pad = platform::PadButton::A;
    bool down = false;                                   // a key, pad or pointer line's "down"; a focus line's value
    platform::Device from = platform::Device::Keyboard;  // a key line's source
    platform::Vec2 vec;
    int pointer = 0;  // a pointer line's pointer id
};

class Script {
public:
    // Parses the script text; on failure returns nullopt and sets error to a one-line reason
    // (with the line number for a bad line: wrong types, numbers that are not finite or beyond
    // kMaxScriptNumber's range, unknown keys).
    static std::optional<Script> Parse(std::string_view text, std::string& error);
    // Reads and parses a script file: it must be a regular file (a folder or a pipe is refused
    // at once, without blocking) of at most kMaxScriptBytes.
    static std::optional<Script> Load(const std::string& path, std::string& error);

    // Applies every line due at real time rt; screenshots due are appended to shots.
    void Apply(platform::World& world, double rt, std::vector<std::string>& shots);
    bool Finished() const { return _next >= _lines.size(); }
    double LastTime() const { return _lines.empty() ? 0 : _lines.back().t; }
    const std::vector<ScriptLine>& Lines() const { return _lines; }
    // The seed of a recorded run's header, when the script has one.
    std::optional<uint64_t> Seed() const { return _seed; }

private:
    void Deflect(platform::World& world, platform::Vec2 axis);
    std::vector<ScriptLine> _lines;
    size_t _next = 0;
    std::optional<platform::Vec2> _axis;
    std::array<bool, platform::kMaxPointers> _pointerDown{};
    std::optional<uint64_t> _seed;
};

}  // namespace app
