// EnemyManager: the enemy spawner of a battle scene. Picks the wave row of the stored "State",
// marks five gift carriers, and brings the twenty enemies onto the map one at a time at three
// spawn points, never more than four alive; keeps the counter of enemies still to come; reports
// the win when all twenty were placed and none is alive; owns the freeze flag Look.
//
// Guarantees:
// - Count <= 20; at most four alive; only one spawn under way at a time (Spawn..Init).
// - Exactly five distinct entries of the row carry gifts, drawn anew for every scene.
// - A stored "State" outside 0..99 plays row 0 (a damaged store must not crash the battle).
// - Instance is set when the component is made, so gifts applied before the spawner first
//   runs (boosts at the start of play) find it.
// Assumes: the scene sets EnemysPrefab (template names by kind, at least five) and
// TextNumberEnemy; ManagerController::Instance is the battle of the same scene.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "combat/TankInfor.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ProcessStatics.h"
#include "platform/Ref.h"

namespace platform {
class Text;
}

class Enemy;

class EnemyManager : public platform::Component {
public:
    static inline platform::Ref<EnemyManager> Instance;
    static inline const bool _resetInstance = platform::ProcessStatics::Register("EnemyManager::Instance", Instance);

    // Enemies frozen (freeze gift).
    bool Look = false;
    // Enemy templates, indexed by kind.
    std::vector<std::string> EnemysPrefab;
    platform::Vec2 LeftPos{}, CenterPos{}, RightPos{};
    // Alive on the map, in spawn order.
    std::vector<platform::Ref<Enemy>> Enemys;
    // Spawn points: LeftPos, RightPos, CenterPos.
    std::vector<platform::Vec2> Pos;
    bool _canSpawn = true;
    // Spawned so far.
    int Count = 0;
    int _max = 20;
    // "x<enemies still to come>" on the heads-up display.
    platform::Ref<platform::Text> TextNumberEnemy;
    // The parsed table: 100 rows of 20.
    std::vector<std::vector<TankInfor>> LevelsState;
    // Row in use.
    int State = 1;
    // The point chosen by the last Spawn.
    platform::Vec2 pos{};

    EnemyManager();
    ~EnemyManager() override;

    // The wave table text.
    static std::string_view MapConfig();
    // Splits a table text into rows of entries (no check of the row count).
    static std::vector<std::vector<TankInfor>> ParseTable(std::string_view text);

    // Stored row, table, spawn points, gift carriers, counter "x20".
    void Start() override;
    // Starts a spawn when a slot is free and none is under way.
    void Update() override;

    // Spawn-in effect at a random point; Init 1.5 s later.
    void Spawn();
    // Places the next enemy of the row.
    void Init();
    // Reports the win when the wave is over.
    void CheckLevelComplete();

private:
    void MarkGiftCarriers();
};
