// GameFixture: the base of the game's behaviour tests — a world on a manual clock with an
// in-memory settings store, a silent audio device, the game's templates and scenes registered, every static of the
// game reset, stepped a frame of 1/60 s at a time.
//
//   TEST_F(BattleTest, DoorsOpen) {
//       LoadStage(1);       // Context::currentLevel = 1, "GameScene" built now
//       StartPlay();        // taps "buttonStart", runs until GameState is 0
//       EXPECT_EQ(Battle()->GameState, BattleState::Playing);
//   }
//
// Stage maps for tests are injected with SetMap(n, FixtureMap{...}.Json()) (or any text through
// world.Assets().Override) before LoadStage.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/audio/SilentAudioDevice.h"

class ManagerController;
class Player;
enum class BattleState : int;

// Failures show the battle state as the game's own integer.
inline void PrintTo(BattleState state, std::ostream* os) { *os << static_cast<int>(state); }

namespace testing_support {

// A 56 x 56 stage map in the Tiled JSON form, built cell by cell.
class FixtureMap {
public:
    static constexpr int kSize = 56;

    // Sets the value of one cell of a layer (the layer is made on first use, in call order).
    FixtureMap& Set(std::string_view layer, int row, int col, int value);
    // Sets a 2 x 2 group v, v+1, v+14, v+15 anchored at (row, col).
    FixtureMap& Group(std::string_view layer, int row, int col, int v);
    // Makes an empty layer (so that layer order can be chosen).
    FixtureMap& Layer(std::string_view layer);
    // Map size written into the document (to make broken maps).
    FixtureMap& Size(int width, int height);
    std::string Json() const;

private:
    std::vector<std::pair<std::string, std::vector<int>>> _layers;
    int _width = kSize, _height = kSize;
    std::vector<int>& Data(std::string_view layer);
};

class GameFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    GameFixture();
    ~GameFixture() override;

    // Runs n frames of kFrame seconds of real time each.
    void Frames(int n, double frame = kFrame);
    // Runs frames until at least s seconds of real time have passed.
    void Seconds(double s);
    // Runs frames (at most maxSeconds of real time) until the condition holds; true when it did.
    template <class F>
    bool RunUntil(F&& condition, double maxSeconds = 10) {
        for (int i = 0; i < static_cast<int>(maxSeconds / kFrame + 0.5); ++i) {
            if (condition()) return true;
            Frames(1);
        }
        return condition();
    }

    // Gives stage n this map text.
    void SetMap(int n, std::string json);
    // Context::currentLevel = n, then "GameScene" is built at once (its objects awake).
    void LoadStage(int n);
    // Taps the boost panel's "buttonStart" and runs until GameState is 0 (the doors are open).
    void StartPlay();
    // Presses and releases the button on the active object of this name; false when none.
    bool Tap(std::string_view objectName);

    ManagerController* Battle() const;
    Player* Tank() const;

    std::unique_ptr<platform::Prefs> prefs;
    // Plays nothing, but knows the shipped clips' lengths, so sources report playing as with sound.
    platform::SilentAudioDevice audio{std::filesystem::path(IRONMOOR_ASSETS_DIR) / "sounds"};
    platform::ManualClock clock;
    platform::World world{clock};
};

}  // namespace testing_support
