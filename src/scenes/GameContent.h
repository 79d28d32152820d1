// Everything the game registers with a world: its templates and its two scenes, and the reset
// of the game's process-wide static fields (the test harness calls it before every test).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {
class World;
}

namespace scenes {

// Registers every template and scene of the game with the world.
void RegisterGameContent(platform::World& world);
// Puts every static field of the game back to its initial value.
void ResetGameStatics();

// What a trace snapshot reports of the running game; fields that do not apply are empty.
struct StateSnapshot {
    std::optional<int> gameState, score, life, level, enemiesAlive, enemiesSpawned;
    // Gift kinds won on the boost panel, in the order won (a battle only).
    std::optional<std::vector<int>> boosts;
    // The player's tank: its level, gun, shield and the castle's steel ring (gift effects).
    std::optional<int> tankLevel;
    std::optional<bool> hasGun, shield, fortified;
    // The boost panel's draw count label, "(left/max)" (a battle only).
    std::optional<std::string> boostCount;
    // In "State": whether the start screen's overlay is up.
    std::optional<bool> startScreen;
};
StateSnapshot TakeStateSnapshot(platform::World& world);
// The same without `startScreen`, which costs a walk over every object: cheap enough for every
// frame (the run's outcome is followed frame by frame).
StateSnapshot TakeBattleSnapshot(platform::World& world);

// Opens the game's first scene: the battle of the given stage (after the start-up routine the
// start screen would have run), or "State", the start screen over the stage picker.
void OpenFirstScene(platform::World& world, std::optional<int> stage);
// Opens the stage editor (after the start-up routine) on EditSession::Current, or a fresh stage.
void OpenEditor(platform::World& world);

// An enemy bullet hits the player's tank, as in play (scripted runs lose lives on cue); false
// when there is no active tank.
bool HitPlayer(platform::World& world);

// The window gained or lost the focus: a battle in play pauses when it is lost (a player who
// looks away comes back to the pause popup), without the interstitial of the player's own pause;
// regaining it changes nothing.
void OnFocusChanged(platform::World& world, bool focused);

}  // namespace scenes
