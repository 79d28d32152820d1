// Engine figures: a physics step over a full stage of bricks, a probe sweep, the pool, and an
// idle frame of many objects.
#include <benchmark/benchmark.h>

#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PhysicsWorld.h"
#include "platform/Pool.h"
#include "platform/World.h"

using namespace platform;

namespace {

constexpr float kCell = 0.12f;

Vec3 CellCentre(int r, int c) { return {c * kCell - 3.30f, 3.30f - r * kCell, 0}; }

// A stage's worth of one-cell bricks (56 x 56 when full), 5 tanks with front sensors and 10
// bullets, all moving.
struct Stage {
    ManualClock clock;
    World world{clock};

    explicit Stage(bool bricks) {
        SetLogToStderr(false);
        World::BuildScope build(world);
        if (bricks)
            for (int r = 0; r < 56; ++r)
                for (int c = 0; c < 56; ++c) {
                    auto* b = world.CreateObject("Brick");
                    b->tag = "Brick";
                    b->transform().SetPosition(CellCentre(r, c));
                    b->AddComponent<BoxCollider2D>()->size = {kCell, kCell};
                }
        for (int i = 0; i < 5; ++i) {
            auto* t = world.CreateObject("Tank");
            t->transform().SetPosition(CellCentre(4 + i * 10, 10));
            t->AddComponent<BoxCollider2D>()->size = {0.24f, 0.24f};
            t->AddComponent<Rigidbody2D>()->velocity = {0, 0.6f};
            auto* sensor = world.CreateObject("Sensor", &t->transform());
            sensor->transform().SetLocalPosition({0, 0.24f, 0});
            sensor->AddComponent<BoxCollider2D>()->size = {0.24f, 0.24f};
        }
        for (int i = 0; i < 10; ++i) {
            auto* b = world.CreateObject("Bullet");
            b->transform().SetPosition(CellCentre(5 + i * 5, 30));
            b->AddComponent<BoxCollider2D>()->size = {0.06f, 0.06f};
            b->AddComponent<Rigidbody2D>()->velocity = {i % 2 ? 1.5f : -1.5f, 0};
        }
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Stage stage(state.range(0) > 0);
    stage.world.Physics().Step();
    for (auto _ : state) stage.world.Physics().Step();
    state.counters["statics"] = static_cast<double>(stage.world.Physics().StaticCount());
}
BENCHMARK(BM_PhysicsStep)->Arg(3136)->Arg(0);

void BM_BoxSweep(benchmark::State& state) {
    Stage stage(true);
    size_t hits = 0;
    for (auto _ : state) {
        auto h = stage.world.Physics().BoxCastAll({0.09f, 0.18f}, {0.18f, 0.001f}, {0, 1}, 0.04f);
        hits += h.size();
        benchmark::DoNotOptimize(h);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_BoxSweep);

void BM_PoolSpawnDespawn(benchmark::State& state) {
    SetLogToStderr(false);
    ManualClock clock;
    World world(clock);
    world.RegisterTemplate("Block", [](World& w) {
        auto* o = w.CreateObject("Block");
        o->AddComponent<BoxCollider2D>();
        return o;
    });
    auto& pool = world.ObjectPool();
    pool.Despawn(pool.Spawn("Block"));
    for (auto _ : state) {
        GameObject* o = pool.Spawn("Block", Vec3{0.1f, 0.2f, 0});
        pool.Despawn(o);
    }
}
BENCHMARK(BM_PoolSpawnDespawn);

struct Idle : Component {
    int n = 0;
    void Update() override { ++n; }
};

void BM_IdleFrame(benchmark::State& state) {
    SetLogToStderr(false);
    ManualClock clock;
    World world(clock);
    for (int i = 0; i < state.range(0); ++i) world.CreateObject("Idle")->AddComponent<Idle>();
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        world.RunFrame();
    }
}
BENCHMARK(BM_IdleFrame)->Arg(5000);

}  // namespace
