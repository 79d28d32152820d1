// The headless renderer: a small known scene against its committed reference picture, the
// caches (the tile layer, redrawn only when a tile changes; the HUD's kept results; the scaled
// sprite copies; the composite of the layers) giving the same pixels as drawing everything
// directly, and the platform's
// headless promises. Set IRONMOOR_UPDATE_REFERENCE=1 to rewrite the reference after a wanted
// change, then look at it before committing.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "HeadlessFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/TextMesh.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/ui/UI.h"

using namespace platform;
using testing_support::HeadlessFixture;

namespace {
std::string TempPng(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("ironmoor_" + name + ".png")).string();
}
}  // namespace

class SdlRendererTest : public HeadlessFixture {
protected:
    explicit SdlRendererTest(Uint32 format = SDL_PIXELFORMAT_ARGB8888)
        : HeadlessFixture(640, 360, testing_support::TestArtDir(), format) {}

    // Bricks and steel (static), a tank turned right and a bullet, trees over the tank, a world
    // label, and a canvas with a panel, a faded group, a pressed and a locked button and
    // coloured text.
    void BuildKnownScene() {
        sdl->Renderer().backgroundColor = {0.1f, 0.1f, 0.15f, 1};
        for (int c = 0; c < 20; ++c) Sprite("brick", {0.12f * c - 1.2f, 0.6f}, 0, true);
        for (int c = 0; c < 4; ++c) Sprite("steel", {0.24f * c - 1.2f, -0.6f}, 0, true);
        auto* tank = Sprite("tank", {0.3f, 0}, 5);
        tank->transform().SetRotation(-90);
        Sprite("dot", {0.8f, 0}, 6);
        Sprite("missing_art", {-0.6f, 0}, 6);
        for (int c = 0; c < 3; ++c)
            Sprite("steel", {0.24f * c + 0.12f, 0.24f}, 10, true)->color = {0.3f, 0.9f, 0.3f, 0.8f};
        auto* label = world.CreateObject("Score")->AddComponent<TextMesh>();
        label->text = "+100";
        label->color = {1, 1, 0, 1};
        label->transform().SetPosition({1.6f, 0.4f, 0});

        auto* canvasObject = world.CreateObject("Canvas");
        canvasObject->AddComponent<Canvas>();
        auto box = [&](const std::string& name, Rect r, GameObject* parent = nullptr) {
            auto* rect =
                world.CreateObject(name, &(parent ? parent : canvasObject)->transform())->AddComponent<RectTransform>();
            rect->Place({0, 0}, {r.xMin, r.yMin}, {r.Width(), r.Height()}, {0, 0});
            return rect;
        };
        auto* panel = box("Panel", {20, 20, 300, 160});
        panel->gameObject().AddComponent<Image>()->color = {0.2f, 0.3f, 0.6f, 1};
        auto* text = box("Text", {10, 10, 270, 130}, &panel->gameObject())->gameObject().AddComponent<Text>();
        text->text = "Get <color=yellow>Install</color>\nnow";
        text->fontSize = 36;
        auto* faded = box("Faded", {980, 20, 1260, 160});
        faded->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
        faded->gameObject().AddComponent<Image>()->color = {1, 0.2f, 0.2f, 1};
        auto* pressed = box("Pressed", {980, 560, 1100, 700});
        pressed->gameObject().AddComponent<Image>()->sprite = "steel";
        pressed->gameObject().AddComponent<Button>()->SetPressed(true);
        auto* locked = box("Locked", {1120, 560, 1260, 700});
        locked->gameObject().AddComponent<Image>()->sprite = "tank";
        locked->gameObject().AddComponent<Button>()->interactable = false;
        auto* bar = box("Bar", {20, 600, 300, 640});
        bar->gameObject().AddComponent<Image>()->fillAmount = 0.5f;
    }
};

TEST_F(SdlRendererTest, AKnownSceneMatchesItsReferencePicture) {
    ASSERT_TRUE(sdl);
    BuildKnownScene();
    Frames(1);
    std::string reference = (testing_support::TestArtDir() / "known_scene.png").string();
    if (std::getenv("IRONMOOR_UPDATE_REFERENCE")) {
        ASSERT_TRUE(sdl->SaveScreenshot(reference));
        GTEST_SKIP() << "reference rewritten: " << reference;
    }
    std::string shot = TempPng("known_scene");
    ASSERT_TRUE(sdl->SaveScreenshot(shot));
    auto d = testing_support::Compare(shot, reference);
    EXPECT_LT(d.differingShare, 0.005) << shot;
    EXPECT_LT(d.meanDifference, 1.0) << shot;
    std::filesystem::remove(shot);
}

TEST_F(SdlRendererTest, TheCachedTileLayerGivesTheSamePixels) {
    ASSERT_TRUE(sdl);
    BuildKnownScene();
    Frames(1);
    std::string cached = TempPng("cached"), direct = TempPng("direct");
    ASSERT_TRUE(sdl->SaveScreenshot(cached));
    sdl->Renderer().useTileCache = false;
    ASSERT_TRUE(sdl->SaveScreenshot(direct));
    auto d = testing_support::Compare(cached, direct, 0);
    EXPECT_EQ(d.differingShare, 0);
    std::filesystem::remove(cached);
    std::filesystem::remove(direct);
}

// The frame's pixel formats: off-screen (ARGB8888) and a typical window's (RGB888, no alpha).
struct FormatCase {
    const char* name;
    Uint32 format;
};

class SdlRendererCachesTest : public SdlRendererTest, public testing::WithParamInterface<FormatCase> {
protected:
    SdlRendererCachesTest() : SdlRendererTest(GetParam().format) {}

    void UseCaches(bool on) {
        SdlRenderer& r = sdl->Renderer();
        r.useTileCache = r.useHudCache = r.useSpriteCopies = r.useComposite = on;
    }
    // The frame with every cache on, then drawn again with none: the same pixels exactly.
    void ExpectSamePixelsAsDirect(const std::string& what) {
        std::string cached = TempPng("cached_" + what), direct = TempPng("direct_" + what);
        ASSERT_TRUE(sdl->SaveScreenshot(cached));
        UseCaches(false);
        ASSERT_TRUE(sdl->SaveScreenshot(direct));
        UseCaches(true);
        auto d = testing_support::Compare(cached, direct, 0);
        EXPECT_EQ(d.differingShare, 0) << what << ": " << cached << " vs " << direct;
        if (d.differingShare == 0) {
            std::filesystem::remove(cached);
            std::filesystem::remove(direct);
        }
    }
};

TEST_P(SdlRendererCachesTest, TheCachesGiveTheSamePixelsAsDrawingDirectly) {
    ASSERT_TRUE(sdl);
    BuildKnownScene();
    // World sprites scaled on the way to the screen: unturned, flipped, tinted, with
    // part-transparent art, across the view's edge, and a large one the HUD lies over.
    Sprite("tank", {-1.0f, -0.3f}, 5);
    Sprite("tank", {-0.7f, -0.3f}, 5)->flipX = true;
    Sprite("dot", {0.6f, -0.4f}, 6);
    Sprite("soft", {1.1f, -0.4f}, 6);
    Sprite("brick", {1.3f, 0.2f}, 6)->color = {1, 0.5f, 0.5f, 0.7f};
    Sprite("tank", {-3.2f, 0.5f}, 5);
    auto* under = Sprite("steel", {-0.2f, 0.9f}, 4);
    under->transform().SetLocalScale({6, 6, 1});
    // An upper run large enough to be cached (like the map's trees: every pixel clear or
    // opaque), drawn in pieces: a solid block, a row of tanks with clear corners, clear space.
    // A bullet at order 9 keeps it apart from the faded steel above it.
    for (int i = 0; i < 100; ++i) Sprite("brick", {0.12f * (i % 10) - 1.5f, 0.12f * (i / 10) - 1.2f}, 7, true);
    for (int i = 0; i < 4; ++i) Sprite("tank", {1.4f * i - 2.4f, 0.6f}, 7, true);
    Sprite("dot", {2.0f, 1.2f}, 9);
    // Canvas pictures scaled at fractional places and sizes, tinted, faded, part-transparent,
    // over the large sprite, and one across the screen's edge.
    auto* canvas = world.Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    auto picture = [&](const std::string& sprite, Vec2 at, Vec2 size, Color c) {
        auto* rect = world.CreateObject("Pic" + sprite, &canvas->transform())->AddComponent<RectTransform>();
        rect->Place({0, 0}, at, size, {0, 0});
        auto* image = rect->gameObject().AddComponent<Image>();
        image->sprite = sprite;
        image->color = c;
        return image;
    };
    picture("soft", {401.3f, 200.7f}, {75.2f, 82.6f}, {1, 1, 1, 1});
    picture("soft", {520.5f, 260.25f}, {60, 60}, {0.4f, 1, 0.8f, 0.75f});
    picture("tank", {610.8f, 330.4f}, {97.3f, 97.3f}, {1, 1, 1, 1});
    picture("steel", {700, 200}, {64, 64}, {1, 1, 1, 0.5f});
    picture("dot", {1250.5f, 500}, {60, 60}, {1, 1, 1, 1});
    picture("brick", {330, 420}, {8, 8}, {1, 1, 1, 1});  // its art's own size on screen
    world.onRender = [this](World&) { sdl->Render(); };
    Frames(3);
    EXPECT_GT(sdl->Renderer().LayerPieces(), 1u);
    ExpectSamePixelsAsDirect(std::string(GetParam().name) + "_steady");
    EXPECT_GT(sdl->Renderer().HudCacheHits(), 0u) << "the HUD's kept results were never used";
    EXPECT_GT(sdl->Renderer().SpriteCopies(), 0u);

    // What lies under the HUD changes, then stays: the next frames draw afresh, then keep again.
    for (int step = 0; step < 3; ++step) {
        under->transform().SetPosition(under->transform().Position() + Vec3{0.013f, -0.007f, 0});
        Frames(1);
        ExpectSamePixelsAsDirect(std::string(GetParam().name) + "_moved" + std::to_string(step));
    }
    uint64_t hits = sdl->Renderer().HudCacheHits();
    Frames(3);
    ExpectSamePixelsAsDirect(std::string(GetParam().name) + "_still");
    EXPECT_GT(sdl->Renderer().HudCacheHits(), hits);
    world.onRender = nullptr;
}

TEST_P(SdlRendererCachesTest, KeptHudResultsAndCopiesAreFreedOnceUnused) {
    ASSERT_TRUE(sdl);
    BuildKnownScene();
    Sprite("tank", {-1.0f, -0.3f}, 5);
    world.onRender = [this](World&) { sdl->Render(); };
    Frames(3);
    const SdlRenderer& r = sdl->Renderer();
    EXPECT_GT(r.HudCacheEntries(), 0u);
    EXPECT_GT(r.SpriteCopies(), 0u);
    world.Find("Canvas")->SetActive(false);
    for (auto* s : world.FindObjectsOfType<SpriteRenderer>()) s->gameObject().SetActive(false);
    Frames(static_cast<int>(SdlRenderer::kHudCacheFrames) + 2);
    EXPECT_EQ(r.HudCacheEntries(), 0u);
    EXPECT_EQ(r.SpriteCopies(), 0u);
    world.onRender = nullptr;
}

TEST_P(SdlRendererCachesTest, TheCompositeOfTheLayersGivesTheSamePixels) {
    ASSERT_TRUE(sdl);
    sdl->Renderer().backgroundColor = {0.1f, 0.1f, 0.15f, 1};
    // An opaque ground, an upper run over it with part-transparent art (the trees), and between
    // and above them tanks, a turned one, tinted and faded sprites and a label.
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 20; ++c) Sprite(r % 3 ? "brick" : "steel", {0.12f * c - 1.2f, 0.12f * r - 0.72f}, 0, true);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 14; ++c)
            Sprite((r + c) % 3 ? "soft" : "tank", {0.12f * c - 0.84f, 0.12f * r - 0.36f}, 7, true);
    auto* turned = Sprite("tank", {-0.5f, 0.1f}, 5);
    turned->transform().SetRotation(-90);
    auto* moving = Sprite("tank", {0.2f, -0.2f}, 5);
    Sprite("soft", {0.55f, 0.3f}, 5);
    Sprite("brick", {-0.9f, -0.5f}, 5)->color = {1, 0.5f, 0.5f, 0.7f};
    Sprite("dot", {0.7f, -0.1f}, 9);
    auto* label = world.CreateObject("Score")->AddComponent<TextMesh>();
    label->text = "+100";
    label->sortingOrder = 9;
    label->transform().SetPosition({0.1f, 0.4f, 0});
    world.onRender = [this](World&) { sdl->Render(); };
    Frames(2);
    EXPECT_GT(sdl->Renderer().CompositeFrames(), 0u);
    ExpectSamePixelsAsDirect(std::string(GetParam().name) + "_composite");
    // Drawables that move (over each other, out of the upper run, across the ground's edge)
    // take the layers with them.
    for (int step = 0; step < 4; ++step) {
        moving->transform().SetPosition(moving->transform().Position() + Vec3{0.21f, 0.05f, 0});
        label->transform().SetPosition(label->transform().Position() + Vec3{-0.13f, 0.02f, 0});
        Frames(1);
        ExpectSamePixelsAsDirect(std::string(GetParam().name) + "_composite" + std::to_string(step));
    }
    world.onRender = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Formats, SdlRendererCachesTest,
                         testing::Values(FormatCase{"Argb8888", SDL_PIXELFORMAT_ARGB8888},
                                         FormatCase{"Rgb888", SDL_PIXELFORMAT_RGB888}),
                         [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST_F(SdlRendererTest, TheTileLayerIsRedrawnOnlyWhenATileChanges) {
    ASSERT_TRUE(sdl);
    auto* brick = Sprite("brick", {0, 0}, 0, true);
    Sprite("brick", {0.12f, 0}, 0, true);
    Sprite("steel", {0.5f, 0.5f}, 10, true);
    auto* tank = Sprite("tank", {1, 1}, 5);
    world.onRender = [this](World&) { sdl->Render(); };
    Frames(1);
    const SdlRenderer& r = sdl->Renderer();
    EXPECT_EQ(r.CacheRedraws(), 1u);
    tank->transform().SetPosition({1.2f, 1});
    tank->SetSprite("dot");
    Sprite("dot", {0, 1}, 7);  // a bullet at a new order between the same runs
    Frames(5);
    EXPECT_EQ(r.CacheRedraws(), 1u);

    brick->gameObject().SetActive(false);  // a brick shot away
    Frames(1);
    EXPECT_EQ(r.CacheRedraws(), 2u);
    brick->SetSprite("steel");  // hidden tiles do not count
    Frames(1);
    EXPECT_EQ(r.CacheRedraws(), 2u);
    brick->gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(r.CacheRedraws(), 3u);
    Sprite("dot", {0, 1}, -5);  // something under the tiles: the bottom layer is no longer opaque
    Frames(1);
    EXPECT_EQ(r.CacheRedraws(), 4u);
    world.onRender = nullptr;
}

// The colour at one pixel of a saved picture.
SDL_Color PixelAt(const std::string& file, int x, int y) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    SDL_Color c{0, 0, 0, 0};
    if (!loaded) return c;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    auto* p = static_cast<Uint8*>(rgb->pixels) + y * rgb->pitch + x * 4;
    c = {p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(loaded);
    return c;
}

TEST_F(SdlRendererTest, AnImagesRunTimePictureIsDrawnAndASwappedOneReplacesIt) {
    auto solid = [](uint8_t r, uint8_t g, uint8_t b) {
        auto p = std::make_shared<Picture>();
        p->width = p->height = 2;
        for (int i = 0; i < 4; ++i)
            for (uint8_t v : {r, g, b, uint8_t{255}}) p->rgba.push_back(v);
        return p;
    };
    auto* canvasObject = world.CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    auto* o = world.CreateObject("Picture", &canvasObject->transform());
    o->AddComponent<RectTransform>()->Place({0, 0}, {0, 0}, {640, 720}, {0, 0});
    auto* image = o->AddComponent<Image>();
    image->sprite = "steel";
    image->picture = solid(250, 10, 10);
    const std::string file =
        (std::filesystem::temp_directory_path() / ("ironmoor_picture_" + std::to_string(::getpid()) + ".png")).string();
    Frames(1);
    ASSERT_TRUE(sdl->SaveScreenshot(file));
    SDL_Color c = PixelAt(file, 100, 180);
    EXPECT_GT(c.r, 240);
    EXPECT_LT(c.g, 20);
    // A new picture (a switch to another app) shows at once; the old one's texture goes with it.
    image->picture = solid(10, 10, 250);
    Frames(1);
    ASSERT_TRUE(sdl->SaveScreenshot(file));
    c = PixelAt(file, 100, 180);
    EXPECT_GT(c.b, 240);
    EXPECT_LT(c.r, 20);
    // No picture: the sprite again, so the left half is no longer the picture's blue.
    image->picture.reset();
    Frames(1);
    ASSERT_TRUE(sdl->SaveScreenshot(file));
    c = PixelAt(file, 100, 180);
    EXPECT_FALSE(c.b > 240 && c.r < 20);
    std::filesystem::remove(file);
}

TEST_F(SdlRendererTest, HeadlessOpensNoWindowAndNoSound) {
    ASSERT_TRUE(sdl);
    EXPECT_TRUE(sdl->IsHeadless());
    EXPECT_EQ(SDL_GetWindowFromID(1), nullptr);
    ASSERT_NE(sdl->Audio(), nullptr);
    EXPECT_FALSE(sdl->Audio()->IsOpen());
    EXPECT_TRUE(sdl->PumpEvents());
    EXPECT_EQ(sdl->Layout().outputWidth, 640);
    std::string shot = TempPng("size");
    ASSERT_TRUE(sdl->SaveScreenshot(shot));
    SDL_Surface* s = IMG_Load(shot.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 640);
    EXPECT_EQ(s->h, 360);
    SDL_FreeSurface(s);
    std::filesystem::remove(shot);
    EXPECT_FALSE(sdl->SaveScreenshot("/nonexistent-dir/x.png"));
}
