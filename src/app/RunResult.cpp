#include "app/RunResult.h"

#include <algorithm>
#include <cmath>

#include "combat/Enemy.h"
#include "combat/EnemyManager.h"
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
        if (_life && *s.life < *_life) _livesLost += *_life - *s.life;
        _life = s.life;
    }
    if (s.enemiesSpawned && s.enemiesAlive) _destroyed = *s.enemiesSpawned - *s.enemiesAlive;
    if (s.score) _score = *s.score;
    FollowEnemies();
    if (*s.gameState == 1 || *s.gameState == 2) {
        _outcome = *s.gameState;
        _outcomeAt = _now;
        _byLives = *s.gameState == 2 && s.life && *s.life <= 0;
    } else if (s.life && *s.life <= 0 && world.Find("GameoverPopup")) {
        // The revive offer declined: the battle shows its game over with the game stopped but
        // never enters the lost state, so the last life lost is the outcome.
        _outcome = 2;
        _outcomeAt = _now;
        _byLives = true;
    }
}

// The spawner keeps its alive enemies in spawn order and appends each new one, so the list of a
// frame is last frame's minus the destroyed plus the newly spawned at its end, and a pooled tank
// handed out again in the same frame still counts as one destroyed and one new.
void RunResult::FollowEnemies() {
    auto* spawner = EnemyManager::Instance.Get();
    if (!spawner || spawner->LevelsState.empty()) return;
    const auto& row = spawner->LevelsState[static_cast<size_t>(spawner->State)];
    if (!_row) {
        _row = spawner->State;
        for (const auto& entry : row) {
            int kind = std::max(0, entry.TankIndex());
            if (kind >= static_cast<int>(_rowKinds.size())) _rowKinds.resize(static_cast<size_t>(kind) + 1, 0);
            ++_rowKinds[static_cast<size_t>(kind)];
        }
        _killsByKind.assign(_rowKinds.size(), 0);
    }
    std::vector<const void*> now;
    for (auto& ref : spawner->Enemys)
        if (auto* e = ref.Get()) now.push_back(e);
    size_t fresh = static_cast<size_t>(std::max(0, spawner->Count - _spawned));
    fresh = std::min(fresh, now.size());
    size_t keep = now.size() - fresh, matched = 0;
    std::vector<std::pair<const void*, int>> next;
    for (auto& [tank, kind] : _alive) {
        if (matched < keep && now[matched] == tank) {
            next.emplace_back(tank, kind);
            ++matched;
        } else if (kind >= 0 && kind < static_cast<int>(_killsByKind.size())) {
            ++_killsByKind[static_cast<size_t>(kind)];
        }
    }
    for (size_t i = 0; i < fresh; ++i) {
        size_t entry = static_cast<size_t>(spawner->Count) - fresh + i;
        next.emplace_back(now[keep + i], entry < row.size() ? row[entry].TankIndex() : -1);
    }
    _alive = std::move(next);
    _spawned = spawner->Count;
}

nlohmann::json RunResult::ToJson() const {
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
        {"row", _row ? nlohmann::json(*_row) : nlohmann::json(nullptr)},
        {"rowKinds", _rowKinds},
        {"killsByKind", _killsByKind},
    };
    return j;
}

}  // namespace app
