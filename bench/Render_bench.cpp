// One frame of a full stage drawn headless at 1280 x 720 with SDL's software renderer: every one
// of the 3,136 cells a static brick, 100 trees over the tanks, 5 tanks turning and moving, 10
// bullets and a HUD of texts and images. BM_RenderFrame/1 draws the tiles from the cached
// layers (and their composite), /0 draws every sprite each frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/ui/UI.h"

using namespace platform;

namespace {

// The object stays inactive while the renderer is added and filled in, so it is activated with its
// sprite, order, static flag and position already set.
SpriteRenderer* Put(World& world, const std::string& sprite, Vec2 at, int order, bool isStatic) {
    GameObject* o = world.CreateObject(sprite);
    o->SetActive(false);
    auto* s = o->AddComponent<SpriteRenderer>();
    s->sprite = sprite;
    s->sortingOrder = order;
    s->isStatic = isStatic;
    o->transform().SetPosition({at.x, at.y, 0});
    o->SetActive(true);
    return s;
}

// Row 0, column 0 lies at (-3.30, 3.30) and rows run downwards; row 55, column 55 gives (3.30,
// -3.30), so the 56 by 56 grid is centred on the origin.
Vec2 Cell(int r, int c) { return {0.12f * c - 3.30f, 3.30f - 0.12f * r}; }

void BuildStage(World& world, std::vector<SpriteRenderer*>& tanks) {
    for (int r = 0; r < 56; ++r)
        for (int c = 0; c < 56; ++c) Put(world, "tile_9", Cell(r, c), 0, true);
    // Ten rows of ten trees, five cells apart: i = 37 gives row 17, column 37. Order 10 puts them
    // above tanks (5) and bullets (6).
    for (int i = 0; i < 100; ++i) Put(world, "tree_block", Cell(2 + (i / 10) * 5, 2 + (i % 10) * 5), 10, true);
    const char* looks[] = {"player_l1_0", "Enemy1_1_0", "Enemy2_2_0", "Enemy3_3_0", "Enemy5_5_0"};
    // Tanks step diagonally from cell (10, 12) to (42, 36), each turned 90 degrees further than
    // the last. They are not static, because the benchmark moves them.
    for (int i = 0; i < 5; ++i) {
        auto* t = Put(world, looks[i], Cell(10 + i * 8, 12 + i * 6), 5, false);
        t->transform().SetRotation(90.0f * i);
        tanks.push_back(t);
    }
    for (int i = 0; i < 10; ++i) Put(world, "bullet", Cell(5 + i * 5, 30), 6, false);

    GameObject* hud = world.CreateObject("Canvas");
    hud->AddComponent<Canvas>();
    // Returns the new child of the canvas so that the caller can attach an Image or a Text to it.
    auto add = [&](const std::string& name, Vec2 at, Vec2 size) {
        auto* rect = world.CreateObject(name, &hud->transform())->AddComponent<RectTransform>();
        rect->Place({0, 1}, at, size, {0, 1});
        return &rect->gameObject();
    };
    const char* icons[] = {"hud_enemy", "hud_life", "hud_flag", "btn_pause", "btn_sound_on", "btn_menu"};
    for (int i = 0; i < 6; ++i)
        add(icons[i], {20.0f + 50 * i, -20}, {40, 40})->AddComponent<Image>()->sprite = icons[i];
    const char* texts[] = {"STAGE 1", "SCORE 1200", "HI 5000", "2"};
    for (int i = 0; i < 4; ++i) {
        auto* text = add(std::string("Text") + texts[i], {1000, -20.0f - 50 * i}, {260, 40})->AddComponent<Text>();
        text->text = texts[i];
    }
}

void BM_RenderFrame(benchmark::State& state) {
    SetLogToStderr(false);
    ManualClock clock;
    World world(clock);
    SdlPlatform::Options options;
    options.headless = true;
    auto sdl = SdlPlatform::Create(world, options);
    if (!sdl) {
        state.SkipWithError("no renderer");
        return;
    }
    // Set before the first Render, so the warm-up frame already runs in the mode being measured.
    sdl->Renderer().useTileCache = state.range(0) != 0;
    std::vector<SpriteRenderer*> tanks;
    BuildStage(world, tanks);
    sdl->Render();  // the first frame fills the caches
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // Odd frames add 0.03 and even frames take it back, so the tanks move every frame yet
        // never drift, however many iterations run.
        for (auto* t : tanks)
            t->transform().SetPosition(t->transform().Position() + Vec3{frame % 2 ? 0.03f : -0.03f, 0, 0});
        sdl->Render();
    }
    // 3,251 in all, written by hand: keep it in step with BuildStage. The ten HUD elements are not
    // counted.
    state.counters["sprites"] = 3136 + 100 + 5 + 10;
    // Torn down while stderr logging is still off, and before the world it was created with.
    sdl.reset();
    SetLogToStderr(true);
}

}  // namespace

BENCHMARK(BM_RenderFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
