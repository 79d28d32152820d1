// Trace: a JSON-lines record of a run — every log line, scene load, analytics event, and state
// snapshots at an interval — written and flushed as it happens.
//
// Guarantees: each line is one JSON object with "kind", "t" (game time), "rt" (real time) and
// "frame": the frame in which the line was written, its game time and its real time (a line
// written during frame N, or after it ran, as the state snapshots are, carries frame N's);
// times are rounded to 1e-4 s so that the same seed and script give the same bytes. The first
// line is {"kind": "start", "seed": N}. Log lines from other threads are serialised by a mutex
// and stamped with the last frame the main loop stamped.
#pragma once

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include <nlohmann/json.hpp>

namespace platform {
class World;
}

namespace app {

class Trace {
public:
    // Opens the file for writing; false when it cannot be created.
    bool Open(const std::string& path);
    ~Trace();

    // Starts recording log lines (adds a log sink) and scene loads of the world.
    void Attach(platform::World& world);
    void Detach();

    // Called once per frame after it ran: writes a snapshot when one is due.
    void AfterFrame(platform::World& world, double snapshotEvery);
    void Event(std::string_view name);
    // What the ad networks show now ("none", "banner", "interstitial", "video"); reported as
    // "ad" in every snapshot ("none" when unset).
    std::function<std::string()> adState;
    void Write(nlohmann::json line);

private:
    void Stamp(nlohmann::json& line);
    std::FILE* _file = nullptr;
    std::mutex _mutex;
    int _sink = 0;
    platform::World* _world = nullptr;
    std::thread::id _mainThread;
    double _t = 0, _rt = 0;
    uint64_t _frame = 0;
    double _nextSnapshot = 0;
};

}  // namespace app
