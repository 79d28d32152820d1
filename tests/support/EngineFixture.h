// A world on a manual clock, stepped a frame of 1/60 s at a time: the base of every test that
// drives the engine.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace testing_support {

class EngineFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    EngineFixture() { platform::SetLogToStderr(false); }
    ~EngineFixture() override { platform::SetLogToStderr(true); }

    // Runs n frames of kFrame seconds of real time each.
    void Frames(int n, double frame = kFrame) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(frame);
            world.RunFrame();
        }
    }
    // Runs frames until at least the given real seconds have passed.
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }

    // Declared before the world so that components journaling into it outlive it.
    std::vector<std::string> journal;
    platform::ManualClock clock;
    platform::World world{clock};
};

// A component that writes each callback it receives into a shared journal.
class Probe : public platform::Component {
public:
    Probe(std::vector<std::string>& journal, std::string label) : _journal(journal), _label(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (logUpdates) Note("Update");
    }
    void FixedUpdate() override {
        if (logUpdates) Note("FixedUpdate");
    }
    void LateUpdate() override {
        if (logUpdates) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;
    bool logUpdates = false;

private:
    void Note(const std::string& what) { _journal.push_back(_label + "." + what); }
    std::vector<std::string>& _journal;
    std::string _label;
};

}  // namespace testing_support
