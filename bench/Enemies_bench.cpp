// A battle frame with the wave at full strength: four enemy tanks driving, turning and firing on
// a stage with brick walls, and the player's tank firing, one 1/60 s frame per iteration.
//
// The player is shielded and fires at the left border and the castle stands in steel; enemies
// that wander into the player's fire are replaced by rebuilding the battle outside the timing.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "battle/ManagerController.h"
#include "combat/EnemyManager.h"
#include "combat/Player.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/ui/UI.h"
#include "scenes/GameContent.h"
#include "settings/Context.h"
#include "settings/DataManager.h"

namespace {

constexpr int kSize = 56;
constexpr double kFrame = 1.0 / 60.0;

// Brick walls in two-cell pillars across the field, the castle boxed in steel.
std::string StageText() {
    std::vector<int> terrain(kSize * kSize, 0);
    auto set = [&](int r, int c, int v) { terrain[c + r * kSize] = v; };
    for (int r = 8; r <= 40; ++r)
        for (int c = 6; c <= 48; c += 6)
            if (r % 8 != 0) {
                set(r, c, 9);
                set(r, c + 1, 10);
            }
    for (auto [r, c] : std::vector<std::pair<int, int>>{
             {48, 24}, {48, 26}, {48, 28}, {48, 30}, {50, 24}, {52, 24}, {50, 30}, {52, 30}}) {
        set(r, c, 11);
        set(r, c + 1, 12);
        set(r + 1, c, 25);
        set(r + 1, c + 1, 26);
    }
    nlohmann::json doc{{"width", kSize}, {"height", kSize}};
    doc["layers"] = nlohmann::json::array({{{"name", "Terrain"}, {"data", terrain}}});
    return doc.dump();
}

struct Battle {
    platform::ManualClock clock;
    std::unique_ptr<platform::Prefs> prefs = platform::Prefs::OpenInMemory();
    platform::World world{clock};

    Battle() {
        platform::SetLogToStderr(false);
        scenes::ResetGameStatics();
        world.SetService<platform::Prefs>(prefs.get());
        DataManager::SetStore(prefs.get());
        scenes::RegisterGameContent(world);
        world.Assets().Override("Maps/Map1", StageText());
        Context::currentLevel = 1;
        world.LoadSceneNow("GameScene");
        Frame();
        for (auto* o : world.FindAll("buttonStart", false))
            if (auto* button = o->GetComponent<platform::Button>()) button->Click();
        for (int i = 0; i < 600 && !Playing(); ++i) Frame();
        if (auto* tank = Tank()) {
            tank->EnableProtect(1 << 20);
            tank->CurrentDirection = MoveDirection::Left;
        }
        for (int i = 0; i < 1200 && Alive() < 4; ++i) Frame();
    }
    ~Battle() {
        world.LoadSceneNow("GameScene");
        DataManager::SetStore(nullptr);
    }

    void Frame() {
        clock.Advance(kFrame);
        world.RunFrame();
    }
    bool Playing() const {
        return ManagerController::Instance && ManagerController::Instance->GameState == BattleState::Playing;
    }
    Player* Tank() const {
        return ManagerController::Instance ? AsPlayer(ManagerController::Instance->Player1.Get()) : nullptr;
    }
    int Alive() const { return EnemyManager::Instance ? static_cast<int>(EnemyManager::Instance->Enemys.size()) : 0; }
};

void BM_BattleStepEnemies(benchmark::State& state) {
    auto battle = std::make_unique<Battle>();
    if (battle->Alive() != 4) state.SkipWithError("the wave did not reach four enemies");
    int rebuilt = 0;
    for (auto _ : state) {
        // Over a long run enemies drive into the player's line of fire; a fresh battle keeps every
        // timed frame at four enemies.
        if (battle->Alive() < 4) {
            state.PauseTiming();
            battle.reset();
            battle = std::make_unique<Battle>();
            ++rebuilt;
            state.ResumeTiming();
        }
        if (auto* tank = battle->Tank()) tank->Fire();
        battle->Frame();
    }
    state.counters["enemies"] = battle->Alive();
    state.counters["rebuilt"] = rebuilt;
}
BENCHMARK(BM_BattleStepEnemies)->Unit(benchmark::kMicrosecond);

}  // namespace
