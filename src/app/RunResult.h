// RunResult: the outcome of the first battle of a run, watched frame by frame from the battle's
// state (as the trace's snapshots see it), for --result and the difficulty report.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {
class World;
}

namespace app {

class RunResult {
public:
    // Called after every frame.
    void AfterFrame(platform::World& world);
    // True once the first battle has been won or lost (lost too when its last life is gone and
    // the game over shows, the revive declined).
    bool Decided() const { return _outcome.has_value(); }
    // {"stage", "outcome": "won" | "lost" | "undecided", "cause": "castle" | "lives" | null,
    //  "time": game seconds from the start of play to the outcome (or to now), "livesLost",
    //  "enemiesDestroyed", "score", "row": the wave row played, "rowKinds": its tanks by kind
    //  (index = kind), "killsByKind": the enemies destroyed by kind}
    nlohmann::json ToJson() const;

private:
    std::optional<int> _stage;
    std::optional<double> _playStart;
    double _now = 0;
    std::optional<int> _outcome;  // 1 won, 2 lost
    double _outcomeAt = 0;
    std::optional<int> _life;
    int _livesLost = 0;
    int _destroyed = 0;
    int _score = 0;
    bool _byLives = false;
    // The wave row and the kind of each enemy on the map, in spawn order (the spawner's list).
    std::optional<int> _row;
    std::vector<int> _rowKinds, _killsByKind;
    std::vector<std::pair<const void*, int>> _alive;
    int _spawned = 0;
    void FollowEnemies();
};

}  // namespace app
