// Engine figures: a physics step over a full stage of bricks, a probe sweep, the pool, and an
// idle frame of many objects.
//
// BM_PhysicsStep/3136 times PhysicsWorld::Step with 5 tanks (each with a front sensor) and 10
// bullets moving among 3,136 one-cell bricks; /0 is the same bodies without the bricks. The
// bodies are kept on the brick field for the whole run: a body that reaches the edge of the
// field turns back (a closed arena; the turn is a velocity flip, timed with the step).
// BM_IdleFrame/N times World::RunFrame with N objects whose components have no per-frame work
// (no Update, FixedUpdate or LateUpdate) beside one object that has all three.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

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

// Bodies that leave the brick field turn back into it.
struct Arena {
    std::vector<Rigidbody2D*> bodies;
    explicit Arena(World& world) {
        for (auto* b : world.FindObjectsOfType<Rigidbody2D>()) bodies.push_back(b);
    }
    void Keep() {
        constexpr float kEdge = 3.30f;
        for (auto* b : bodies) {
            Vec3 p = b->transform().Position();
            if ((p.x > kEdge && b->velocity.x > 0) || (p.x < -kEdge && b->velocity.x < 0))
                b->velocity.x = -b->velocity.x;
            if ((p.y > kEdge && b->velocity.y > 0) || (p.y < -kEdge && b->velocity.y < 0))
                b->velocity.y = -b->velocity.y;
        }
    }
};

// One timed step, a function of its own so that an instruction count can be taken of the steps
// alone, without the set-up step that files every brick (see the README, "Performance").
[[gnu::noinline]] size_t StepInArena(Stage& stage, Arena& arena) {
    stage.world.Physics().Step();
    arena.Keep();
    return stage.world.Physics().ContactCount();
}

void BM_PhysicsStep(benchmark::State& state) {
    Stage stage(state.range(0) > 0);
    Arena arena(stage.world);
    stage.world.Physics().Step();
    size_t contacts = 0;
    for (auto _ : state) contacts += StepInArena(stage, arena);
    state.counters["statics"] = static_cast<double>(stage.world.Physics().StaticCount());
    // How much the bodies touch, on average over the run: stays near 100 with the bricks.
    state.counters["contacts"] =
        static_cast<double>(contacts) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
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

// A component with hooks but no per-frame work, like a block of the map.
struct Idle : Component {
    int hooks = 0;
    void Awake() override { ++hooks; }
    void OnEnable() override { ++hooks; }
};

struct Busy : Component {
    int n = 0;
    void Update() override { ++n; }
    void FixedUpdate() override { ++n; }
    void LateUpdate() override { ++n; }
};

void BM_IdleFrame(benchmark::State& state) {
    SetLogToStderr(false);
    ManualClock clock;
    World world(clock);
    world.CreateObject("Busy")->AddComponent<Busy>();
    for (int i = 0; i < state.range(0); ++i) world.CreateObject("Idle")->AddComponent<Idle>();
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        world.RunFrame();
    }
}
BENCHMARK(BM_IdleFrame)->Arg(0)->Arg(5000);

}  // namespace
