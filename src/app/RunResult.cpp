/*
 * Gathers a battle's figures from one snapshot per frame and freezes them once the battle is won
 * or lost. Snapshots without a game state are skipped and leave the figures alone. ToJson works at
 * any moment: an undecided run is timed up to the last snapshot that counted.
 */
#include "app/RunResult.h"

#include <cmath>

#include "platform/World.h"
#include "scenes/GameContent.h"

namespace app {

void RunResult::AfterFrame(platform::World& world) {
    if (_outcome) return;
    auto s = scenes::TakeBattleSnapshot(world);
    if (!s.gameState) return;
    if (!_stage) _stage = s.level;
    _now = world.time().time;
    if (*s.gameState == 0 && !_playStart) _playStart = _now;
    if (s.life) {
        // Only drops count: lives going 3, 1, 2, 1 lose 2 + 1 = 3, since a gain merely moves the
        // baseline.
        if (_life && *s.life < *_life) _livesLost += *_life - *s.life;
        _life = s.life;
    }
    if (s.enemiesSpawned && s.enemiesAlive) _destroyed = *s.enemiesSpawned - *s.enemiesAlive;
    if (s.score) _score = *s.score;
    if (*s.gameState == 1 || *s.gameState == 2) {
        _outcome = *s.gameState;
        _outcomeAt = _now;
        _byLives = *s.gameState == 2 && s.life && *s.life <= 0;
    }
}

nlohmann::json RunResult::ToJson() const {
    // Without a play start the reported time is 0, as both ends then fall on _now.
    double start = _playStart.value_or(_now);
    double end = _outcome ? _outcomeAt : _now;
    nlohmann::json j = {
        {"stage", _stage ? nlohmann::json(*_stage) : nlohmann::json(nullptr)},
        {"outcome", !_outcome        ? "undecided"
                    : *_outcome == 1 ? "won"
                                     : "lost"},
        {"cause", _outcome == 2 ? nlohmann::json(_byLives ? "lives" : "castle") : nlohmann::json(nullptr)},
        {"time", std::round((end - start) * 1e3) / 1e3},
        {"livesLost", _livesLost},
        {"enemiesDestroyed", _destroyed},
        {"score", _score},
    };
    return j;
}

}  // namespace app
