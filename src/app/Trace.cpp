/*
 * Writes a run's log lines, events and state snapshots to one file as JSON lines. They all go
 * through Write, which takes the mutex, has Stamp add the clock and appends the text. Open comes
 * first, since Write drops lines while there is no file; Attach then supplies the clock and the
 * log messages until Detach.
 */
#include "app/Trace.h"

#include <cmath>

#include "platform/Log.h"
#include "platform/World.h"
#include "scenes/GameContent.h"

namespace app {
namespace {
double Round4(double v) { return std::round(v * 1e4) / 1e4; }
}  // namespace

bool Trace::Open(const std::string& path) {
    _file = std::fopen(path.c_str(), "w");
    return _file != nullptr;
}

Trace::~Trace() {
    // The sink goes first: it holds this object's address, and a message logged after the close
    // would be written to a closed file.
    Detach();
    if (_file) std::fclose(_file);
}

void Trace::Attach(platform::World& world) {
    _world = &world;
    // Attach must run on the main loop's thread, the one Stamp lets read the clock.
    _mainThread = std::this_thread::get_id();
    _sink = platform::AddLogSink([this](platform::LogLevel level, std::string_view text) {
        Write({{"kind", "log"}, {"level", platform::LogLevelName(level)}, {"text", std::string(text)}});
    });
}

void Trace::Detach() {
    if (_sink) platform::RemoveLogSink(_sink);
    _sink = 0;
    _world = nullptr;
}

// Needs the mutex held, as threads share the kept stamps. After Detach, lines repeat the last
// values.
void Trace::Stamp(nlohmann::json& line) {
    // The world's clock moves at the start of a frame, so the main loop reads it as it stands.
    if (_world && std::this_thread::get_id() == _mainThread) {
        _t = _world->time().time;
        _rt = _world->time().realtimeSinceStartup;
        _frame = _world->time().frameCount;
    }
    line["t"] = Round4(_t);
    line["rt"] = Round4(_rt);
    line["frame"] = _frame;
}

void Trace::Write(nlohmann::json line) {
    std::lock_guard lock(_mutex);
    if (!_file) return;
    Stamp(line);
    // Invalid UTF-8 in a message is replaced, where the default handler would throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), _file);
    std::fflush(_file);
}

void Trace::Event(std::string_view name) { Write({{"kind", "event"}, {"name", std::string(name)}}); }

void Trace::AfterFrame(platform::World& world, double snapshotEvery) {
    const double rt = world.time().realtimeSinceStartup;
    // The small margin lets a clock that rounding left just short count as due.
    if (snapshotEvery <= 0 || rt + 1e-9 < _nextSnapshot) return;
    // Counted from this frame, not the due time: with an interval of 1, a frame at 1.02 sets the
    // next to 2.02, so a long stall gives one snapshot, not a burst.
    _nextSnapshot = rt + snapshotEvery;
    auto s = scenes::TakeStateSnapshot(world);
    auto orNull = [](const std::optional<int>& v) { return v ? nlohmann::json(*v) : nlohmann::json(nullptr); };
    auto orNullBool = [](const std::optional<bool>& v) { return v ? nlohmann::json(*v) : nlohmann::json(nullptr); };
    Write({{"kind", "state"},
           {"scene", world.ActiveScene()},
           {"GameState", orNull(s.gameState)},
           {"Score", orNull(s.score)},
           {"Life", orNull(s.life)},
           {"Level", orNull(s.level)},
           {"enemiesAlive", orNull(s.enemiesAlive)},
           {"enemiesSpawned", orNull(s.enemiesSpawned)},
           {"timeScale", Round4(world.TimeScale())},
           {"ad", adState ? adState() : std::string("none")},
           {"boosts", s.boosts ? nlohmann::json(*s.boosts) : nlohmann::json(nullptr)},
           {"tankLevel", orNull(s.tankLevel)},
           {"hasGun", orNullBool(s.hasGun)},
           {"shield", orNullBool(s.shield)},
           {"fortified", orNullBool(s.fortified)},
           {"boostCount", s.boostCount ? nlohmann::json(*s.boostCount) : nlohmann::json(nullptr)},
           {"startScreen", s.startScreen ? nlohmann::json(*s.startScreen) : nlohmann::json(nullptr)}});
}

}  // namespace app
