// Two fingers in a battle, from a script as --script plays it: one drives the on-screen joystick
// while the other holds the fire button, so the tank moves and fires at once; lifting fire
// leaves the tank driving, lifting the stick stops it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Script.h"
#include "combat/Bullet.h"
#include "combat/Player.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/EventSystem.h"
#include "support/GameFixture.h"

namespace {

using testing_support::FixtureMap;

class TwoFingerBattle : public testing_support::GameFixture {
protected:
    // Touches go through the event system, as in the game, which installs it before any scene.
    TwoFingerBattle() { platform::EventSystem::Install(world); }
    int BulletsInFlight() {
        int n = 0;
        for (auto* b : world.FindObjectsOfType<Bullet>()) n += b->gameObject().CompareTag("PlayerBullet");
        return n;
    }
};

// What the tank did in one frame of the script.
struct Sample {
    double t;
    platform::Vec3 at;
    bool shotStarted;
};

TEST_F(TwoFingerBattle, TheTankMovesAndFiresAtOnceAndEachFingerLetsGoOfItsOwnControl) {
    SetMap(1, FixtureMap().Json());  // open ground: nothing stops the tank
    LoadStage(1);
    StartPlay();
    // The joystick is centred on (152, 560) of the reference canvas, fire on (1128, 560).
    std::string error;
    auto script = app::Script::Parse(R"({"t": 0.0, "pointer": [152, 500], "down": true}
{"t": 0.2, "pointer": [1128, 560], "down": true, "id": 1}
{"t": 0.8, "pointer": [212, 560], "down": true}
{"t": 1.2, "pointer": [1128, 560], "down": false, "id": 1}
{"t": 1.6, "pointer": [212, 560], "down": false})",
                                     error);
    ASSERT_TRUE(script) << error;
    ASSERT_TRUE(Tank());

    std::vector<Sample> samples;
    std::vector<std::string> shots;
    int before = BulletsInFlight();
    for (int frame = 0; frame < 120; ++frame) {
        double rt = frame * kFrame;
        script->Apply(world, rt, shots);
        Frames(1);
        int now = BulletsInFlight();
        samples.push_back({rt, Tank()->transform().Position(), now > before});
        before = now;
    }
    auto at = [&](double t) {
        for (auto& s : samples)
            if (s.t >= t - 1e-9) return s.at;
        return samples.back().at;
    };
    auto shotsBetween = [&](double from, double to) {
        int n = 0;
        for (auto& s : samples) n += s.t >= from && s.t < to && s.shotStarted;
        return n;
    };

    EXPECT_EQ(shotsBetween(0, 0.2), 0) << "no finger on fire yet";
    EXPECT_GT(at(0.8).y, at(0.25).y + 0.1f) << "driving up while the other finger holds fire";
    EXPECT_GT(shotsBetween(0.2, 0.8), 0) << "firing while the stick is held";
    EXPECT_GT(at(1.2).x, at(0.9).x + 0.1f) << "the stick finger's drag turns the tank while fire is held";
    EXPECT_GT(at(1.6).x, at(1.25).x + 0.1f) << "fire lifted: the tank still drives";
    EXPECT_EQ(shotsBetween(1.3, 2.0), 0) << "fire lifted: no more shots";
    EXPECT_EQ(at(1.95).x, at(1.7).x) << "stick lifted: the tank stops";
    EXPECT_EQ(at(1.95).y, at(1.7).y);
}

}  // namespace
