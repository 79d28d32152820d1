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
//   the arrow keys (so they steer the joystick like the keyboard does), A is Space (fire), Back
//   and B are Escape (the back key).
// - Render draws the frame and presents it; SaveScreenshot draws the current frame into the
//   target, reads it back before any present, and writes a PNG.
// Assumes: one platform per process, used on the main loop.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Input.h"
#include "platform/sdl/ScreenLayout.h"

namespace platform {

class World;
class AudioDevice;
class AnimationLibrary;
class RenderRegistry;
class SpriteAtlas;
class SdlAudioDevice;
class SdlRenderer;
class SdlText;

class SdlPlatform {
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
    };

    // True for an OpenGL renderer string of a software rasteriser ("llvmpipe (LLVM 15.0.6,
    // 256 bits)", "softpipe", "Software Rasterizer"/swrast).
    static bool IsSoftwareRasterizer(std::string_view glRenderer);
    // False when the machine has no GPU device node (or LIBGL_ALWAYS_SOFTWARE is set).
    static bool HasGpuDevice();

    // Null (with a logged error) when SDL cannot give a renderer.
    static std::unique_ptr<SdlPlatform> Create(World& world, Options options);
    ~SdlPlatform();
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

    void SetFullscreen(bool on);
    bool IsFullscreen() const { return _fullscreen; }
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
    SDL_GameController* _pad = nullptr;
    bool _videoInit = false, _ttfInit = false, _imgInit = false;
    bool _fullscreen = false;
    // Fullscreen made by hand (a borderless window over the display) where no window manager
    // would carry out the fullscreen request; the windowed place to go back to.
    bool _manualFullscreen = false;
    SDL_Rect _windowed{0, 0, 0, 0};
    PointerIds<PointerSource> _pointers;
    Vec2 _stick{0, 0};
    // Whether the window has the keyboard focus (no focus: the pad's stick is not read back).
    bool _focused = true;
    bool _backHeld = false;
    ScreenLayout _layout;

    std::unique_ptr<RenderRegistry> _registry;
    std::unique_ptr<SpriteAtlas> _atlas;
    std::unique_ptr<AnimationLibrary> _animations;
    std::unique_ptr<SdlAudioDevice> _audio;
    std::unique_ptr<SdlText> _text;
    std::unique_ptr<SdlRenderer> _renderer;
};

}  // namespace platform
