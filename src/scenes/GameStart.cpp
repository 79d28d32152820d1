// The glue between the executable and the game: the first scene, and what a trace reports.
#include <algorithm>

#include "battle/ManagerController.h"
#include "battle/PanelBoost.h"
#include "combat/Enemy.h"
#include "combat/EnemyManager.h"
#include "combat/Player.h"
#include "frontend/StartScreenController.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/UI.h"
#include "scenes/GameContent.h"
#include "settings/Context.h"

namespace scenes {

// Reads the running game into a snapshot for traces, and starts or disturbs it from outside: a
// scene to open, a hit on the player, a lost focus. The battle is reached through
// ManagerController::Instance, and a missing one is tolerated throughout. TakeStateSnapshot builds
// on the battle's snapshot and adds the start screen. The direct ways into the editor and a battle
// run Context::Init before loading their scene.
StateSnapshot TakeStateSnapshot(platform::World& world) {
    StateSnapshot s = TakeBattleSnapshot(world);
    if (auto* screen = world.FindObjectOfType<StartScreenController>()) s.startScreen = screen->IsOverlayShown();
    return s;
}

StateSnapshot TakeBattleSnapshot(platform::World&) {
    StateSnapshot s;
    ManagerController* battle = ManagerController::Instance.Get();
    // With no battle the fields keep their defaults, so score and level are not read either.
    if (!battle) return s;
    s.gameState = static_cast<int>(battle->GameState);
    s.score = ManagerController::Score();
    s.level = Context::currentLevel;
    if (PlayerTank* tank = battle->Player1.Get()) s.life = tank->Life;
    if (Player* player = AsPlayer(battle->Player1.Get())) {
        s.tankLevel = player->Level;
        s.hasGun = player->HasGun;
        s.shield = player->IsProtecting;
        // Read from the pending "UnableRock" call, not from a flag.
        s.fortified = player->IsInvoking("UnableRock");
    }
    // Engaged before the panel is looked up, so a battle without one reports an empty value, not
    // an absent one.
    s.boosts.emplace();
    if (auto* panel = battle->panelBoost.Get())
        if (auto* boost = panel->GetComponent<PanelBoost>()) {
            s.boosts = boost->Won;
            if (auto* label = boost->textCount.Get()) s.boostCount = label->text;
        }
    if (EnemyManager* spawner = EnemyManager::Instance.Get()) {
        s.enemiesSpawned = spawner->Count;
        // Empty references and inactive enemies are skipped: four entries, one empty and one
        // inactive, count as 2.
        s.enemiesAlive = static_cast<int>(std::count_if(spawner->Enemys.begin(), spawner->Enemys.end(), [](auto& e) {
            return e && e->gameObject().activeInHierarchy();
        }));
    } else {
        s.enemiesSpawned = 0;
        s.enemiesAlive = 0;
    }
    return s;
}

bool HitPlayer(platform::World&) {
    ManagerController* battle = ManagerController::Instance.Get();
    Player* tank = battle ? AsPlayer(battle->Player1.Get()) : nullptr;
    if (!tank || !tank->gameObject().activeInHierarchy()) return false;
    // True means the kill coroutine was started, not that it has finished.
    tank->StartCoroutine(tank->KillPlayer());
    return true;
}

void OnFocusChanged(platform::World&, bool focused) {
    if (focused) return;
    ManagerController* battle = ManagerController::Instance.Get();
    if (battle) battle->PauseForFocusLoss();
}

void OpenEditor(platform::World& world) {
    Context::Init(world);
    world.LoadSceneNow("Editor");
}

void OpenFirstScene(platform::World& world, std::optional<int> stage) {
    if (stage) {
        // Straight into a battle still starts the process as the start screen would.
        Context::Init(world);
        // Set before the load, so the scene can read the chosen stage while it is built.
        Context::currentLevel = *stage;
        world.LoadSceneNow("GameScene");
    } else {
        world.LoadSceneNow("State");
    }
}

}  // namespace scenes
