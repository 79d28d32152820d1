// Time: the game and real clocks as the game reads them during a frame.
//
// Game time runs at timeScale; real time does not. Inside FixedUpdate and the contact handlers
// deltaTime is the fixed step. A frame's game delta is capped so that a stall does not fire
// dozens of physics steps at once.
#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

struct Time {
    static constexpr double kFixedDeltaTime = 0.02;
    static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

    double time = 0;      // game seconds since start (fixed time inside a physics step)
    float deltaTime = 0;  // game seconds of this frame (the fixed step inside one)
    double realtimeSinceStartup = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = static_cast<float>(kFixedDeltaTime);
    double fixedTime = 0;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

// Where real time comes from: the system clock in the game, a manual clock in tests and headless.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary origin.
    virtual double Now() const = 0;
};

class SystemClock final : public Clock {
public:
    double Now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

class ManualClock final : public Clock {
public:
    double Now() const override { return _now; }
    void Advance(double seconds) { _now += seconds; }
    void Set(double seconds) { _now = seconds; }

private:
    double _now = 0;
};

}  // namespace platform
