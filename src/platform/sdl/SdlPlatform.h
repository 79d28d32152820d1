// SdlPlatform: the window (or the off-screen target), device input, drawing, screenshots and
// sound of the desktop build — everything of the engine that needs SDL.
//
//   auto platform = SdlPlatform::Create(world, {.headless = false});
//   world.onRender = [&](World&) { platform->Render(); };
//   while (platform->PumpEvents()) { world.RunFrame(); }
//
// Guarantees:
// - Create installs the world's services: RenderRegistry, SpriteAtlas and AnimationLibrary
//   (from assets/art/atlas.json; an AnimationLibrary already set is filled, not replaced), the
//   AudioDevice, and the EventSystem; the destructor removes the ones it made. Destroy the
//   platform before the world.
// - Window: resizable, windowSize by default, F11 and Alt+Enter toggle desktop fullscreen; the
//   16:9 picture is letterboxed and scaled as ScreenLayout says; focus changes go to
//   onFocusChanged (and release every key on a loss); the game decides whether to pause.
// - Renderer (windowed): Accelerated asks SDL for a GPU renderer (with vsync when asked),
//   falling back to SDL's software renderer; Software takes the software renderer; Auto takes
//   the GPU renderer unless its OpenGL is a software rasteriser (llvmpipe, softpipe, swrast),
//   where SDL's software renderer draws the same frame several times cheaper: without a GPU
//   device node it does not even try OpenGL; with one it asks OpenGL for its renderer's name.
//   The choice is logged once.
// - Headless: no window and no audio device; an off-screen software renderer target of
//   windowSize (SDL_HINT_FRAMEBUFFER_ACCELERATION "0"); PumpEvents reads nothing.
// - Input: keys through Input::QueueKey; the mouse and every finger through QueuePointer in
//   reference-canvas pixels (top-left origin), each its own pointer: it takes the lowest
//   pointer id free when it goes down (a lone mouse or finger is pointer 0) and keeps it until
//   it lifts; a finger beyond kMaxPointers is ignored; a gamepad's left stick and d-pad become
//   the arrow keys (so they steer the joystick like the keyboard does), its buttons go through
//   Input::QueuePadButton (the bindings say what they are). Every pad connected drives the game,
//   at start and when plugged in later (up to kMaxPads, numbered by the lowest number free); one
//   unplugged lets go of what it held. SDL's community mappings are read from
//   gamecontrollerdb.txt in mappingsDir when it is there, before any pad is opened.
// - Windowed: the window opens at `place` when one is given (kept on a display that exists, as
//   PlaceWindow says), fullscreen when asked, with the game's tank as its icon; Placement tells
//   where it is (its windowed place while fullscreen). It is the world's DisplayControl.
// - Render draws the frame and presents it; SaveScreenshot draws the current frame into the
//   target, reads it back before any present, and writes a PNG.
// Assumes: one platform per process, used on the main loop.
#pragma once

#include <SDL.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/DisplayControl.h"
#include "platform/Input.h"
#include "platform/sdl/ScreenLayout.h"
#include "platform/sdl/WindowPlace.h"

namespace platform {

class World;
class AudioDevice;
class AnimationLibrary;
class RenderRegistry;
class SpriteAtlas;
class SdlAudioDevice;
class SdlRenderer;
class SdlText;

class SdlPlatform : public DisplayControl {
public:
    struct Options {
        bool headless = false;
        std::filesystem::path assetsDir = IRONMOOR_ASSETS_DIR;
        int windowWidth = 1280;
        int windowHeight = 720;
        std::string title = "Ironmoor";
        bool vsync = true;
        // Windowed only: open the mixer (off for tests that want a window but no sound).
        bool audio = true;
        enum class RendererChoice { Auto, Accelerated, Software };
        RendererChoice renderer = RendererChoice::Auto;
        // Headless only: the off-screen picture's pixel format (a window's is often RGB888).
        Uint32 headlessFormat = SDL_PIXELFORMAT_ARGB8888;
        // Windowed only: the window's place from an earlier run, fullscreen, whole-number scales.
        std::optional<WindowRect> place{};
        bool fullscreen = false;
        bool integerScale = false;
        // Where gamecontrollerdb.txt may be (empty: nowhere).
        std::filesystem::path mappingsDir{};
        // The sprite of the atlas the window's icon is made of.
        std::string iconSprite = "player_l1_0";
    };

    // True for an OpenGL renderer string of a software rasteriser ("llvmpipe (LLVM 15.0.6,
    // 256 bits)", "softpipe", "Software Rasterizer"/swrast).
    static bool IsSoftwareRasterizer(std::string_view glRenderer);
    // False when the machine has no GPU device node (or LIBGL_ALWAYS_SOFTWARE is set).
    static bool HasGpuDevice();

    // Null (with a logged error) when SDL cannot give a renderer.
    static std::unique_ptr<SdlPlatform> Create(World& world, Options options);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Reads the pending device events into the world's input; false when quitting was asked.
    bool PumpEvents();
    // Draws the frame and shows it.
    void Render();
    // Draws the frame now and writes it as a PNG; false (logged) when it cannot.
    bool SaveScreenshot(const std::string& path);
    // The window's size in output pixels (the browser page's canvas at device pixels).
    void ResizeToPixels(int width, int height);
    // The back key down now and up at the next pump (the browser's back gesture).
    void PressBack();
    // The sizes a player's finger and eye meet now, as JSON: the output pixels per reference
    // pixel ("unit"); every control taking taps on the screen ("targets": name, width and height
    // in reference pixels, its centre in output pixels from the top left) and every label drawn
    // ("texts": text, pixel size in reference pixels). The browser test turns them into CSS
    // pixels and taps controls by name.
    std::string UiSizes() const;
    AudioDevice* Audio();
    SdlRenderer& Renderer() { return *_renderer; }
    const ScreenLayout& Layout() const { return _layout; }
    bool IsHeadless() const { return _options.headless; }
    // The SDL render driver in use ("software", "opengl", ...).
    std::string RendererName() const;
    // True when presenting waits for the display's refresh.
    bool HasVsync() const;
    // True while the window is hidden or minimised (never headless).
    bool IsHidden() const;

    void SetFullscreen(bool on) override;
    bool IsFullscreen() const override { return _fullscreen; }
    void SetIntegerScale(bool on) override;
    // The window's place and size while windowed (its windowed place while fullscreen); none
    // headless.
    std::optional<WindowRect> Placement() const;
    // How many pads are open.
    int PadCount() const;
    // Called with true when the window gains focus, false when it loses it.
    std::function<void(bool)> onFocusChanged;
    // Called after the output size changed (resize, fullscreen).
    std::function<void(const ScreenLayout&)> onResized;

private:
    SdlPlatform(World& world, Options options);
    bool Init();
    SDL_Renderer* CreateWindowRenderer();
    void UpdateLayout();
    void HandleKey(const SDL_KeyboardEvent& e);
    void OpenPad(int deviceIndex);
    void ClosePad(SDL_JoystickID instance);
    // The number of the open pad with this joystick instance, or -1.
    int PadNumber(SDL_JoystickID instance) const;
    // The pad number of an event: its pad's, or 0.
    int EventPad(SDL_JoystickID instance) const;
    void SetIcon();
    void QueuePointerAt(int type, float x, float y, int id);
    // A pointer's source: the mouse, or one finger of one touch device.
    struct PointerSource {
        bool mouse = false;
        SDL_TouchID touch = 0;
        SDL_FingerID finger = 0;
        bool operator==(const PointerSource&) const = default;
    };

    World& _world;
    Options _options;
    SDL_Window* _window = nullptr;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _sdl = nullptr;
    SDL_Texture* _atlasTexture = nullptr;
    std::array<SDL_GameController*, kMaxPads> _pads{};
    std::array<Vec2, kMaxPads> _sticks{};
    bool _videoInit = false, _ttfInit = false, _imgInit = false;
    bool _fullscreen = false;
    // Fullscreen made by hand (a borderless window over the display) where no window manager
    // would carry out the fullscreen request; the windowed place to go back to.
    bool _manualFullscreen = false;
    SDL_Rect _windowed{0, 0, 0, 0};
    PointerIds<PointerSource> _pointers;
    bool _integerScale = false;
    // Whether the window has the keyboard focus (no focus: the pad's stick is not read back).
    bool _focused = true;
    bool _backHeld = false;
    ScreenLayout _layout;
    // Output pixels per CSS pixel: the page's, in the browser; 1 on the desktop.
    float _pixelRatio = 1;
#ifdef __EMSCRIPTEN__
    // The page's canvas gets the software renderer's frame from us, not from SDL (see Render).
    bool _presentToPage = false;
#endif

    std::unique_ptr<RenderRegistry> _registry;
    std::unique_ptr<SpriteAtlas> _atlas;
    std::unique_ptr<AnimationLibrary> _animations;
    std::unique_ptr<SdlAudioDevice> _audio;
    std::unique_ptr<SdlText> _text;
    std::unique_ptr<SdlRenderer> _renderer;
};

}  // namespace platform
