// Battle frames with tanks in play, one 1/60 s frame of the game's battle scene per iteration
// (manual clock, nothing drawn), with the event system installed before the scene as the game
// installs it (it takes the keys and works out their layer every frame); not the rest of a run
// (the ad networks, the web client, analytics, a script: BM_RealFrame has those):
//
// - BM_BattleStepEnemies: the wave at full strength, four enemy tanks driving, turning and firing
//   on a stage of brick pillars, and the player's tank firing.
// - BM_BattleStepStage/97: the same on stage 97, the stage with the most tiles (1,620);
//   /0 is stage 97's wave on a map of nothing but the castle's steel ring and a steel roof
//   over the player's row, so the two differ only in the static tiles (without them the enemies
//   soon hit the castle or cross the player's fire, and the battle would mostly be rebuilt).
// - BM_BattleCrowd/N: N enemy tanks placed on a square lattice of one spacing on an open map,
//   driving and firing (the wave spawner switched off); the "perTank" counter is the frame time
//   divided by N, the figure that shows whether the cost grows faster than the number of moving
//   colliders.
// - BM_AutopilotStage97/0, /1: a frame of stage 97 with the expert bot (/0) or the human-like
//   player (/1) at the controls; BM_PlannerSearchStage97: the bot's search of that map alone.
// - BM_WindowFrame: the whole frame of BM_BattleStepStage/97 (simulation and drawing) with the
//   desktop platform's SDL software renderer drawing 1280 x 720 off-screen and presenting, as the
//   windowed game does on a machine without a GPU.
//
// The player is shielded and (except in the crowd) fires at the left border; where the castle
// matters it stands in steel. A battle that lost a tank or ended is rebuilt outside the timing.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/ManagerController.h"
#include "bot/Autopilot.h"
#include "bot/Planner.h"
#include "combat/Enemy.h"
#include "combat/EnemyManager.h"
#include "combat/Player.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"
#include "scenes/GameContent.h"
#include "settings/Context.h"
#include "settings/DataManager.h"

namespace {

constexpr int kSize = 56;
constexpr double kFrame = 1.0 / 60.0;

enum class Walls { Pillars, None, Shelter };

// Brick walls in two-cell pillars across the field (or none), the castle boxed in steel; a
// shelter adds a steel roof over the player's row from the left border to the castle, so that
// on an open field its shells fly to the border as elsewhere but no enemy crosses their way.
std::string StageText(Walls walls) {
    std::vector<int> terrain(kSize * kSize, 0);
    auto set = [&](int r, int c, int v) { terrain[c + r * kSize] = v; };
    if (walls == Walls::Pillars)
        for (int r = 8; r <= 40; ++r)
            for (int c = 6; c <= 48; c += 6)
                if (r % 8 != 0) {
                    set(r, c, 9);
                    set(r, c + 1, 10);
                }
    std::vector<std::pair<int, int>> steel{{48, 24}, {48, 26}, {48, 28}, {48, 30},
                                           {50, 24}, {52, 24}, {50, 30}, {52, 30}};
    if (walls == Walls::Shelter)
        for (int c = 2; c < 24; c += 2) steel.push_back({48, c});
    for (auto [r, c] : steel) {
        set(r, c, 11);
        set(r, c + 1, 12);
        set(r + 1, c, 25);
        set(r + 1, c + 1, 26);
    }
    nlohmann::json doc{{"width", kSize}, {"height", kSize}};
    doc["layers"] = nlohmann::json::array({{{"name", "Terrain"}, {"data", terrain}}});
    return doc.dump();
}

struct BattleSetup {
    int level = 1;
    // Replaces the level's map when set.
    std::optional<std::string> map;
    // Enemies the wave must have in play before timing starts.
    int enemies = 4;
    // Draws every frame with the desktop platform, off-screen at 1280 x 720.
    bool draw = false;
};

struct Battle {
    platform::ManualClock clock;
    std::unique_ptr<platform::Prefs> prefs = platform::Prefs::OpenInMemory();
    platform::World world{clock};
    // Made before the scene, as the app does; goes before the world.
    std::unique_ptr<platform::SdlPlatform> sdl;

    explicit Battle(const BattleSetup& setup) {
        platform::SetLogToStderr(false);
        scenes::ResetGameStatics();
        world.SetService<platform::Prefs>(prefs.get());
        DataManager::SetStore(prefs.get());
        if (setup.draw) {
            platform::SdlPlatform::Options options;
            options.headless = true;
            sdl = platform::SdlPlatform::Create(world, options);
            if (sdl) world.onRender = [p = sdl.get()](platform::World&) { p->Render(); };
        }
        platform::EventSystem::Install(world);
        scenes::RegisterGameContent(world);
        if (setup.map) world.Assets().Override("Maps/Map" + std::to_string(setup.level), *setup.map);
        Context::currentLevel = setup.level;
        world.LoadSceneNow("GameScene");
        Frame();
        for (auto* o : world.FindAll("buttonStart", false))
            if (auto* button = o->GetComponent<platform::Button>()) button->Click();
        for (int i = 0; i < 600 && !Playing(); ++i) Frame();
        if (auto* tank = Tank()) {
            tank->EnableProtect(1 << 20);
            tank->CurrentDirection = MoveDirection::Left;
        }
        for (int i = 0; i < 1200 && Alive() < setup.enemies; ++i) Frame();
    }
    ~Battle() {
        world.LoadSceneNow("GameScene");
        world.onRender = nullptr;
        sdl.reset();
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

// Times frames of the battle the setup makes, rebuilding it outside the timing whenever it no
// longer has its enemies or has ended.
void RunBattle(benchmark::State& state, const BattleSetup& setup) {
    auto battle = std::make_unique<Battle>(setup);
    if (battle->Alive() != setup.enemies) state.SkipWithError("the wave did not reach its enemies");
    int rebuilt = 0;
    for (auto _ : state) {
        if (battle->Alive() < setup.enemies || !battle->Playing()) {
            state.PauseTiming();
            battle.reset();
            battle = std::make_unique<Battle>(setup);
            ++rebuilt;
            state.ResumeTiming();
        }
        if (auto* tank = battle->Tank()) tank->Fire();
        battle->Frame();
    }
    state.counters["enemies"] = battle->Alive();
    state.counters["objects"] = static_cast<double>(battle->world.ObjectCount());
    state.counters["rebuilt"] = rebuilt;
}

void BM_BattleStepEnemies(benchmark::State& state) { RunBattle(state, {1, StageText(Walls::Pillars), 4}); }
BENCHMARK(BM_BattleStepEnemies)->Unit(benchmark::kMicrosecond);

void BM_BattleStepStage(benchmark::State& state) {
    BattleSetup setup{97, std::nullopt, 4};
    if (state.range(0) == 0) setup.map = StageText(Walls::Shelter);
    RunBattle(state, setup);
}
BENCHMARK(BM_BattleStepStage)->Arg(0)->Arg(97)->Unit(benchmark::kMicrosecond);

// A frame of stage 97 with the bot at the controls: what --autoplay adds to a frame (compare
// BM_BattleStepStage/97). Arg: 0 the expert, 1 the human-like player.
void BM_AutopilotStage97(benchmark::State& state) {
    BattleSetup setup{97, std::nullopt, 4};
    auto battle = std::make_unique<Battle>(setup);
    auto pilot = std::make_unique<bot::Autopilot>(state.range(0) ? bot::Player::Human : bot::Player::Expert);
    for (auto _ : state) {
        if (!battle->Playing()) {
            state.PauseTiming();
            battle.reset();
            battle = std::make_unique<Battle>(setup);
            pilot = std::make_unique<bot::Autopilot>(state.range(0) ? bot::Player::Human : bot::Player::Expert);
            state.ResumeTiming();
        }
        pilot->Frame(battle->world);
        battle->Frame();
    }
}
BENCHMARK(BM_AutopilotStage97)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The bot's search of stage 97's map (the cheapest way from the tank to every spot) on a kept
// planner, from a start a step aside each time, as after the tank moved between two looks: the
// largest part of a look of BM_AutopilotStage97.
void BM_PlannerSearchStage97(benchmark::State& state) {
    Battle battle{{97, std::nullopt, 4}};
    const bot::BattleView view = bot::ReadBattleView(battle.world);
    if (!view.playerAlive) state.SkipWithError("no tank on the map");
    bot::Planner plan(view);
    const bot::Anchor me = view.PlayerAnchor();
    int searches = 0;
    for (auto _ : state) {
        plan.Search({me.r, me.c + (searches++ % 2)});
        benchmark::DoNotOptimize(plan.Cost({0, 0}));
    }
}
BENCHMARK(BM_PlannerSearchStage97)->Unit(benchmark::kMicrosecond);

// A crowd of `count` enemy tanks of the first kind on a lattice over the open field, the wave
// spawner switched off so the crowd is all there is.
struct Crowd {
    Battle battle{{1, StageText(Walls::None), 1}};
    std::vector<platform::Ref<Enemy>> tanks;

    explicit Crowd(int count) {
        if (EnemyManager::Instance) EnemyManager::Instance->gameObject().SetActive(false);
        int side = static_cast<int>(std::lround(std::sqrt(count)));
        // One spacing for every count (the closest that fits 256 on the field): each tank has
        // the same neighbourhood, so only the number of tanks grows, not the work of each.
        constexpr int stepX = 3, stepY = 2;
        for (int j = 0; j < side; ++j)
            for (int i = 0; i < side; ++i) {
                float x = (4 + i * stepX - 0.5f) * 0.12f - 3.30f;
                float y = 3.30f - (3.5f + j * stepY) * 0.12f;
                auto* o = battle.world.ObjectPool().Spawn("Enemy1", platform::Vec3{x, y, 0});
                if (auto* tank = o ? o->GetComponent<Enemy>() : nullptr) {
                    tank->InitEnemy(1, false);
                    tanks.emplace_back(tank);
                }
            }
    }
    int Alive() const {
        int n = 0;
        for (auto& t : tanks)
            if (t && t->gameObject().activeInHierarchy()) ++n;
        return n;
    }
};

void BM_BattleCrowd(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto crowd = std::make_unique<Crowd>(count);
    if (crowd->Alive() != count) state.SkipWithError("the crowd is not complete");
    int rebuilt = 0;
    for (auto _ : state) {
        // Tanks may shoot each other's shells or leave play; a fresh crowd keeps the count.
        if (crowd->Alive() < count || !crowd->battle.Playing()) {
            state.PauseTiming();
            crowd.reset();
            crowd = std::make_unique<Crowd>(count);
            ++rebuilt;
            state.ResumeTiming();
        }
        crowd->battle.Frame();
    }
    state.counters["tanks"] = crowd->Alive();
    state.counters["perTank"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["rebuilt"] = rebuilt;
}
BENCHMARK(BM_BattleCrowd)->Arg(4)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_WindowFrame(benchmark::State& state) {
    BattleSetup setup{97, std::nullopt, 4};
    setup.draw = true;
    if (!Battle(setup).sdl) {
        state.SkipWithError("no renderer");
        return;
    }
    RunBattle(state, setup);
}
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
