// Device events into the engine's input, on a window of SDL's dummy video driver (ctest sets
// SDL_VIDEODRIVER=dummy): keys, the mouse in reference pixels, fingers as pointers of their own,
// a gamepad, focus and quitting.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"
#include "support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

// The tests put hand-made events into SDL's queue, let the platform pump them, step the world by a
// frame and then read the engine's input, the UI or an observer. The window is twice the reference
// size, so window coordinates are halved on their way in. Input state carries over from one pump
// to the next within a test, so the order of presses and releases matters. Each test first asserts
// that the platform was created, since the constructor cannot stop a test itself.
class SdlPlatformInputTest : public EngineFixture {
protected:
    SdlPlatformInputTest() {
        // The last argument keeps a driver already chosen in the environment. This has to happen
        // before Create, because SDL reads the variable when its video starts.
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

    // The name is shared with the engine's Key type, but Key::Space still works inside the class,
    // because a name before :: is looked up without regard to functions.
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
        // SDL_Event is a union, so the member that belongs to the event's type is the one to fill.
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
    // A finger of touch device 7 at (x, y) in window pixels.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = finger;
        // SDL gives finger positions as fractions of the window, so 300 pixels becomes 300 / 2560,
        // about 0.117.
        e.tfinger.x = x / 2560;
        e.tfinger.y = y / 1440;
        SDL_PushEvent(&e);
    }
    // Pumping comes before the frame, so that the frame already works with the new input. It
    // expects the pump to go on, so the quit event is tested with a direct call instead.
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
    // The A key counts as left, hence -1 on x.
    EXPECT_EQ(world.InputState().KeyboardAxis(), (Vec2{-1, 0}));
    Key(SDLK_SPACE, false);
    Key(SDLK_a, false);
    // The Android back key arrives as Escape.
    Key(SDLK_AC_BACK, true);
    Pump();
    EXPECT_FALSE(world.InputState().GetKey(Key::Space));
    EXPECT_TRUE(world.InputState().GetKey(Key::Escape));

    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // SDL's vertical stick axis is negative upwards, and -30000 is near its end at -32768.
    axis.caxis.value = -30000;  // stick pushed up
    SDL_PushEvent(&axis);
    SDL_Event fire{};
    fire.type = SDL_CONTROLLERBUTTONDOWN;
    fire.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    SDL_PushEvent(&fire);
    Pump();
    EXPECT_TRUE(world.InputState().GetKey(Key::Up));
    EXPECT_TRUE(world.InputState().GetKey(Key::Space));
    // Only the stick goes back to rest, which has to be enough to let go of Up.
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
    // Press and release land at (125, 125) and (130, 130), both inside the button, so the small
    // drag still counts as one click. The second tap, at (50, 50), is outside it and leaves the
    // count at 1.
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
    // No key-up was sent for Right, so only the lost focus can have released it.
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
    // F11 switches the same fullscreen state that Alt+Enter turned on, so it ends up off again.
    Key(SDLK_F11, true);
    Pump();
    EXPECT_FALSE(sdl->IsFullscreen());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // A false result is the signal to quit.
    EXPECT_FALSE(sdl->PumpEvents());
}

namespace {

// Keeps the pointer events as they are queued.
struct PointerLog final : InputObserver {
    std::vector<PointerEvent> events;
    void OnKey(Key, bool, Device) override {}
    void OnPointer(const PointerEvent& e) override { events.push_back(e); }
    void OnTap(std::string_view) override {}
    void OnAxis(Vec2) override {}
};

}  // namespace

TEST_F(SdlPlatformInputTest, EveryFingerAndTheMouseIsAPointerOfItsOwn) {
    ASSERT_TRUE(sdl) << SDL_GetError();
    PointerLog log;
    // The observer is a local variable, so it is taken off again at the end of the test, before it
    // goes out of scope.
    world.InputState().SetObserver(&log);
    using T = PointerEvent::Type;
    struct Expected {
        T type;
        int id;
        Vec2 at;
    };
    // The cases run in order on one platform and build on each other: fingers that a case leaves
    // down still hold their numbers in the next one.
    struct Case {
        std::string what;
        std::function<void()> events;
        std::vector<Expected> expected;
    } cases[] = {
        {"a first finger is pointer 0", [&] { Finger(SDL_FINGERDOWN, 501, 300, 1100); }, {{T::Down, 0, {150, 550}}}},
        {"a second finger, held at once, is pointer 1 and both move on their own",
         [&] {
             Finger(SDL_FINGERDOWN, 502, 2200, 1100);
             Finger(SDL_FINGERMOTION, 501, 400, 1000);
             Finger(SDL_FINGERMOTION, 502, 2210, 1110);
         },
         {{T::Down, 1, {1100, 550}}, {T::Move, 0, {200, 500}}, {T::Move, 1, {1105, 555}}}},
        {"the mouse takes the next free number",
         [&] {
             // Fingers 501 and 502 hold 0 and 1, so the mouse gets 2.
             Mouse(SDL_MOUSEBUTTONDOWN, 1280, 200);
             Mouse(SDL_MOUSEMOTION, 1300, 200);
         },
         {{T::Down, 2, {640, 100}}, {T::Move, 2, {650, 100}}}},
        {"lifting the first finger frees 0 for the next finger",
         [&] {
             Finger(SDL_FINGERUP, 501, 400, 1000);
             // The lowest free number is used again: finger 503 becomes pointer 0 while 502 and
             // the mouse keep 1 and 2.
             Finger(SDL_FINGERDOWN, 503, 1000, 400);
         },
         {{T::Up, 0, {200, 500}}, {T::Down, 0, {500, 200}}}},
        {"a finger not down is ignored",
         [&] {
             Finger(SDL_FINGERMOTION, 999, 10, 10);
             Finger(SDL_FINGERUP, 999, 10, 10);
         },
         {}},
        {"losing the focus lifts every pointer down, lowest first",
         [&] {
             SDL_Event lost{};
             lost.type = SDL_WINDOWEVENT;
             lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
             SDL_PushEvent(&lost);
             // Finger 502 was lifted by the lost focus, so its motion no longer belongs to a
             // pointer and adds no fourth event. The lifts carry (-1, -1), a point outside the
             // picture.
             Finger(SDL_FINGERMOTION, 502, 10, 10);
         },
         {{T::Up, 0, {-1, -1}}, {T::Up, 1, {-1, -1}}, {T::Up, 2, {-1, -1}}}},
    };
    for (auto& c : cases) {
        log.events.clear();
        c.events();
        Pump();
        // This has to be a fatal check, because the loop below indexes the recorded events by the
        // expected count.
        ASSERT_EQ(log.events.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(log.events[i].type, c.expected[i].type) << c.what << ", event " << i;
            EXPECT_EQ(log.events[i].id, c.expected[i].id) << c.what << ", event " << i;
            // Fingers come in fractions of the window: near enough is the same pixel.
            EXPECT_NEAR(log.events[i].position.x, c.expected[i].at.x, 0.01) << c.what << ", event " << i;
            EXPECT_NEAR(log.events[i].position.y, c.expected[i].at.y, 0.01) << c.what << ", event " << i;
        }
    }
    world.InputState().SetObserver(nullptr);
}

TEST_F(SdlPlatformInputTest, OneFingerHoldsTheJoystickWhileAnotherHoldsFire) {
    ASSERT_TRUE(sdl) << SDL_GetError();
    auto* canvasObject = world.CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    auto* stickRect = world.CreateObject("Joystick", &canvasObject->transform())->AddComponent<RectTransform>();
    stickRect->Place({0, 0}, {100, 100}, {200, 200}, {0, 0});  // centre (200, 200) from the bottom-left
    auto* stick = stickRect->gameObject().AddComponent<Joystick>();
    stick->radius = 50;
    auto* fireRect = world.CreateObject("ButtonFire", &canvasObject->transform())->AddComponent<RectTransform>();
    fireRect->Place({0, 0}, {900, 100}, {100, 100}, {0, 0});
    auto* fire = fireRect->gameObject().AddComponent<HoldButton>();

    // Finger helpers take window pixels counted from the top, so the canvas point (225, 200) is
    // doubled and its y taken from 720. It is 25 right of the centre, and 25 / 50 gives 0.5.
    Finger(SDL_FINGERDOWN, 41, 2 * 225, 2 * (720 - 200));  // half a radius right of the centre
    // Canvas point (950, 150) is the middle of the fire button.
    Finger(SDL_FINGERDOWN, 42, 2 * 950, 2 * (720 - 150));
    Pump();
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-3);
    EXPECT_NEAR(stick->Vertical(), 0, 1e-3);
    EXPECT_TRUE(fire->IsHeld());
    // The first finger moves to 50 above the centre, a full radius, while the second lets go. Each
    // control must follow only its own finger.
    Finger(SDL_FINGERMOTION, 41, 2 * 200, 2 * (720 - 250));
    Finger(SDL_FINGERUP, 42, 2 * 950, 2 * (720 - 150));
    Pump();
    EXPECT_NEAR(stick->Horizontal(), 0, 1e-3);
    EXPECT_NEAR(stick->Vertical(), 1, 1e-3);
    EXPECT_FALSE(fire->IsHeld());
    // Now the other way round: a new finger takes fire, and lifting the stick's finger brings the
    // stick to rest without releasing fire.
    Finger(SDL_FINGERDOWN, 43, 2 * 950, 2 * (720 - 150));
    Finger(SDL_FINGERUP, 41, 2 * 200, 2 * (720 - 250));
    Pump();
    EXPECT_EQ(stick->Axis(), (Vec2{0, 0}));
    EXPECT_TRUE(fire->IsHeld());
}

// A pad's stick, on SDL's virtual game controller: it holds its arrow apart from the keyboard's,
// and a stick still held when the window gets its focus back drives again without moving.
TEST_F(SdlPlatformInputTest, APadsStickHoldsItsOwnArrowAndIsReadAgainAfterAFocusLoss) {
    ASSERT_TRUE(sdl) << SDL_GetError();
    // The dummy driver's window never has the focus, and SDL drops a pad's events without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The test opens the device for itself, since setting a virtual axis needs a joystick handle.
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    Pump();  // the platform opens the controller
    // Setting a virtual axis queues nothing by itself; SDL makes the event when it next updates
    // its joysticks. Pumping twice leaves room for the event to be made and then handled.
    auto stick = [&](Sint16 x) {
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, x);
        Pump();
        Pump();
    };
    auto focus = [&](bool on) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = on ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&e);
        Pump();
    };
    stick(-32767);
    ASSERT_TRUE(world.InputState().GetKey(Key::Left)) << "the stick alone";
    // Stick and keyboard now both hold Left. If they shared one state, centring the stick would
    // release the arrow under the held key.
    Key(SDLK_LEFT, true);
    Pump();
    stick(0);
    EXPECT_TRUE(world.InputState().GetKey(Key::Left)) << "the keyboard still holds Left";
    Key(SDLK_LEFT, false);
    Pump();
    EXPECT_FALSE(world.InputState().GetKey(Key::Left));

    stick(-32767);
    ASSERT_TRUE(world.InputState().GetKey(Key::Left));
    focus(false);
    Pump();
    EXPECT_FALSE(world.InputState().GetKey(Key::Left)) << "a lost focus lets go";
    // The axis has not changed since the loss, so SDL has no new motion to report; the platform
    // must read the stick's position itself.
    focus(true);
    Pump();
    EXPECT_TRUE(world.InputState().GetKey(Key::Left)) << "the stick held all along drives again";
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    // The pump lets the platform learn that the device is gone. The stick was still pushed left
    // when it went, so nothing else would release the arrow.
    Pump();
    EXPECT_FALSE(world.InputState().GetKey(Key::Left)) << "the pad went: its presses with it";
    // Hints hold for the whole process, so this one is put back for the tests that follow.
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
}
