// Device events into the engine's input, on a window of SDL's dummy video driver (ctest sets
// SDL_VIDEODRIVER=dummy): keys, the mouse in reference pixels, a gamepad, focus and quitting.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "platform/Input.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"
#include "support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

class SdlPlatformInputTest : public EngineFixture {
protected:
    SdlPlatformInputTest() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SdlPlatform::Options options;
        options.assetsDir = std::filesystem::path(IRONMOOR_SOURCE_DIR) / "tests/data/render";
        options.audio = false;
        options.vsync = false;
        options.windowWidth = 2560;  // a whole-number scale of 2
        options.windowHeight = 1440;
        sdl = SdlPlatform::Create(world, options);
    }
    ~SdlPlatformInputTest() override { sdl.reset(); }

    void Key(SDL_Keycode code, bool down, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = code;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    void Pump() {
        ASSERT_TRUE(sdl->PumpEvents());
        Frames(1);
    }

    std::unique_ptr<SdlPlatform> sdl;
};

TEST_F(SdlPlatformInputTest, KeysAndTheGamepadReachTheInput) {
    ASSERT_TRUE(sdl) << SDL_GetError();
    EXPECT_FALSE(sdl->IsHeadless());
    Key(SDLK_SPACE, true);
    Key(SDLK_a, true);
    Pump();
    EXPECT_TRUE(world.InputState().GetKey(Key::Space));
    EXPECT_EQ(world.InputState().KeyboardAxis(), (Vec2{-1, 0}));
    Key(SDLK_SPACE, false);
    Key(SDLK_a, false);
    Key(SDLK_AC_BACK, true);
    Pump();
    EXPECT_FALSE(world.InputState().GetKey(Key::Space));
    EXPECT_TRUE(world.InputState().GetKey(Key::Escape));

    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    axis.caxis.value = -30000;  // stick pushed up
    SDL_PushEvent(&axis);
    SDL_Event fire{};
    fire.type = SDL_CONTROLLERBUTTONDOWN;
    fire.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    SDL_PushEvent(&fire);
    Pump();
    EXPECT_TRUE(world.InputState().GetKey(Key::Up));
    EXPECT_TRUE(world.InputState().GetKey(Key::Space));
    axis.caxis.value = 0;
    SDL_PushEvent(&axis);
    Pump();
    EXPECT_FALSE(world.InputState().GetKey(Key::Up));
}

TEST_F(SdlPlatformInputTest, TheMouseTapsInReferencePixels) {
    ASSERT_TRUE(sdl) << SDL_GetError();
    EXPECT_FLOAT_EQ(sdl->Layout().scale, 2);
    auto* canvasObject = world.CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    auto* rect = world.CreateObject("buttonStart", &canvasObject->transform())->AddComponent<RectTransform>();
    rect->Place({0, 1}, {100, -100}, {50, 50}, {0, 1});  // reference pixels 100..150 from the top-left
    int clicks = 0;
    rect->gameObject().AddComponent<Button>()->AddListener([&] { ++clicks; });
    Mouse(SDL_MOUSEBUTTONDOWN, 250, 250);  // (125, 125) in reference pixels at scale 2
    Mouse(SDL_MOUSEMOTION, 260, 260);
    Mouse(SDL_MOUSEBUTTONUP, 260, 260);
    Pump();
    EXPECT_EQ(clicks, 1);
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    Mouse(SDL_MOUSEBUTTONUP, 100, 100);
    Pump();
    EXPECT_EQ(clicks, 1);
}

TEST_F(SdlPlatformInputTest, FocusLossReleasesKeysAndQuitEndsThePump) {
    ASSERT_TRUE(sdl) << SDL_GetError();
    std::vector<bool> focus;
    sdl->onFocusChanged = [&](bool on) { focus.push_back(on); };
    Key(SDLK_RIGHT, true);
    Pump();
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&lost);
    Pump();
    EXPECT_FALSE(world.InputState().GetKey(Key::Right));
    lost.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&lost);
    Pump();
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));

    Key(SDLK_RETURN, true, KMOD_LALT);  // Alt+Enter: fullscreen, not the Enter key
    Pump();
    EXPECT_FALSE(world.InputState().GetKey(Key::Enter));
    EXPECT_TRUE(sdl->IsFullscreen());
    Key(SDLK_F11, true);
    Pump();
    EXPECT_FALSE(sdl->IsFullscreen());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(sdl->PumpEvents());
}
