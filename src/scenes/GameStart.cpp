// The glue between the executable and the game: the first scene, and what a trace reports.
#include <algorithm>

#include "battle/ManagerController.h"
#include "combat/Enemy.h"
#include "combat/EnemyManager.h"
#include "combat/Player.h"
#include "frontend/StartScreenController.h"
#include "platform/World.h"
#include "scenes/GameContent.h"
#include "settings/Context.h"

namespace scenes {

StateSnapshot TakeStateSnapshot(platform::World& world) {
    StateSnapshot s;
    if (auto* screen = world.FindObjectOfType<StartScreenController>()) s.startScreen = screen->IsOverlayShown();
    ManagerController* battle = ManagerController::Instance.Get();
    if (!battle) return s;
    s.gameState = static_cast<int>(battle->GameState);
    s.score = ManagerController::Score();
    s.level = Context::currentLevel;
    if (PlayerTank* player = battle->Player1.Get()) s.life = player->Life;
    if (EnemyManager* spawner = EnemyManager::Instance.Get()) {
        s.enemiesSpawned = spawner->Count;
        s.enemiesAlive = static_cast<int>(std::count_if(spawner->Enemys.begin(), spawner->Enemys.end(), [](auto& e) {
            return e && e->gameObject().activeInHierarchy();
        }));
    } else {
        s.enemiesSpawned = 0;
        s.enemiesAlive = 0;
    }
    return s;
}

void OnFocusChanged(platform::World& world, bool focused) {
    if (focused) return;
    ManagerController* battle = ManagerController::Instance.Get();
    if (battle && battle->GameState == BattleState::Playing && world.TimeScale() > 0) battle->ButtonPauseClick();
}

void OpenFirstScene(platform::World& world, std::optional<int> stage) {
    if (stage) {
        // Straight into a battle still starts the process as the start screen would.
        Context::Init(world);
        Context::currentLevel = *stage;
        world.LoadSceneNow("GameScene");
    } else {
        world.LoadSceneNow("State");
    }
}

}  // namespace scenes
