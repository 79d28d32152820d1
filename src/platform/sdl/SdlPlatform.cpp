#include "platform/sdl/SdlPlatform.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Input.h"
#include "platform/InputFile.h"
#include "platform/Log.h"
#include "platform/Picture.h"
#include "platform/ScreenSize.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/AnimationLibrary.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlText.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"

#ifdef __EMSCRIPTEN__
// The canvas reads the pixels straight from the module's memory, through an ImageData laid over
// it: `stride` pixels to a row, of which the first `width` are shown. A view of the memory goes
// dead when the memory grows (it is a new buffer then), so the ImageData is laid again after that,
// and when the frame moves or changes its size.
// JavaScript, which the formatter would break (its !== into != =).
// clang-format off
EM_JS(void, ShowOnCanvas, (const void* pixels, int stride, int width, int height), {
    var present = Module.ironmoorPresent || (Module.ironmoorPresent = {});
    if (present.canvas !== Module.canvas) {
        present.ctx = Module.createContext(Module.canvas, false, true);
        present.canvas = Module.canvas;
    }
    if (present.buffer !== HEAPU8.buffer || present.pixels !== pixels || present.stride !== stride ||
        present.height !== height) {
        present.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, stride * height * 4), stride,
                                      height);
        present.buffer = HEAPU8.buffer;
        present.pixels = pixels;
        present.stride = stride;
        present.height = height;
    }
    if (stride === width)
        present.ctx.putImageData(present.image, 0, 0);
    else
        present.ctx.putImageData(present.image, 0, 0, 0, 0, width, height);
});

// The browser test's measure of targets and texts (see ironmoor_sizes below).
EM_JS(void, PublishUiSizes, (const char* json), {
    Module.ironmoorSizes = JSON.parse(UTF8ToString(json));
});
// clang-format on
#endif

namespace platform {

namespace {

std::optional<Key> KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_w: return Key::W;
        case SDLK_a: return Key::A;
        case SDLK_s: return Key::S;
        case SDLK_d: return Key::D;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_F11: return Key::F11;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftCtrl;
        case SDLK_RCTRL: return Key::RightCtrl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: break;
    }
    // The other letters and the digits, by their names.
    if (code >= SDLK_a && code <= SDLK_z) return KeyFromName(std::string(1, static_cast<char>('A' + (code - SDLK_a))));
    if (code >= SDLK_0 && code <= SDLK_9) return KeyFromName("Num" + std::string(1, static_cast<char>(code)));
    return std::nullopt;
}

std::optional<PadButton> PadButtonOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DPadRight;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        default: return std::nullopt;
    }
}

// A page that is hidden (another tab, the phone's home screen) is a window without the focus:
// the battle pauses and the page silences its sound; the page coming back is its return.
// Desktop windows report their focus, and their visibility only as a hint of it.
bool IsFocusChange(Uint8 event) {
    if (event == SDL_WINDOWEVENT_FOCUS_LOST || event == SDL_WINDOWEVENT_FOCUS_GAINED) return true;
#ifdef __EMSCRIPTEN__
    return event == SDL_WINDOWEVENT_HIDDEN || event == SDL_WINDOWEVENT_SHOWN;
#else
    return false;
#endif
}

#ifdef __EMSCRIPTEN__
// The one platform of the page, for the page's calls below.
SdlPlatform* gPagePlatform = nullptr;

// The canvas shows the fourth byte as alpha, over black: an unset one would blank the pixel. Two
// pixels a word, which takes half the time of one at a time (0.12 ms at 1280 x 720). Four at a
// time with WebAssembly's SIMD would save 0.05 ms more, but would keep the game from loading at
// all in a browser without it.
void MakeOpaque(void* pixels, size_t count) {
    auto* pixel = static_cast<uint32_t*>(pixels);
    if (count > 0 && reinterpret_cast<uintptr_t>(pixel) % alignof(uint64_t) != 0) {
        *pixel++ |= 0xff000000u;
        --count;
    }
    auto* pair = reinterpret_cast<uint64_t*>(pixel);
    for (size_t i = 0; i < count / 2; ++i) pair[i] |= 0xff000000ff000000ull;
    if (count % 2 != 0) pixel[count - 1] |= 0xff000000u;
}

// Hands the software renderer's frame (the window's surface) to the page's canvas. SDL's own
// present copies every frame into an ImageData in JavaScript and sets each pixel's alpha there
// byte by byte. The surface's bytes are already in the canvas's order (red, green, blue, then a
// fourth byte SDL leaves unset), so here only that byte is made opaque, in WebAssembly, and the
// canvas reads the pixels where they are. False for a surface in any other layout, which SDL's
// present is left to show.
bool PresentToPage(SDL_Surface* frame) {
    static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN);
    if (!frame || frame->format->format != SDL_PIXELFORMAT_XBGR8888 || frame->pitch % 4 != 0) return false;
    const int stride = frame->pitch / 4;
    MakeOpaque(frame->pixels, static_cast<size_t>(stride) * frame->h);
    ShowOnCanvas(frame->pixels, stride, frame->w, frame->h);
    return true;
}
#endif

// The shipped atlas description is about 20 kB.
constexpr size_t kMaxAtlasBytes = 4 * 1024 * 1024;

// The shipped atlas picture is about 30 kB; a PNG of the atlas's largest size rarely needs more.
constexpr size_t kMaxAtlasPictureBytes = 32 * 1024 * 1024;

std::optional<std::string> ReadFile(const std::filesystem::path& path, size_t limit = kMaxAtlasBytes) {
    std::string text;
    const InputFileStatus status = ReadInputFile(path, limit, text);
    if (status == InputFileStatus::Ok) return text;
    if (status != InputFileStatus::Unreadable)
        LogWarning("Art: " + path.string() + " " + DescribeInputFileStatus(status, limit));
    return std::nullopt;
}

// The atlas picture as a texture: its size is checked from the header against
// kAtlasPictureLimits before a pixel is decoded, so an atlas that claims 16384 x 16384 costs one
// warning, not gigabytes.
SDL_Texture* LoadAtlasTexture(SDL_Renderer* renderer, const std::filesystem::path& file) {
    const auto bytes = ReadFile(file, kMaxAtlasPictureBytes);
    if (!bytes) {
        LogWarning("Art: cannot load the atlas picture " + file.string());
        return nullptr;
    }
    std::string problem;
    const auto picture =
        DecodeAtlasPicture(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), problem);
    if (!picture) {
        LogWarning("Art: the atlas picture " + file.string() + " is refused: " + problem +
                   "; sprites draw as placeholders");
        return nullptr;
    }
    // SDL only reads the pixels while making the texture; the surface does not outlive this call.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture->rgba.data()), picture->width, picture->height,
                                           32, picture->width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    if (!texture) LogWarning(std::string("Art: cannot load the atlas picture: ") + SDL_GetError());
    return texture;
}

}  // namespace

SdlPlatform::SdlPlatform(World& world, Options options) : _world(world), _options(std::move(options)) {}

// The constructor only stores its arguments, so failure can be reported here as nullptr. In that
// case the destructor runs on a partly built object, which is why it tests each SDL handle before
// releasing it.
std::unique_ptr<SdlPlatform> SdlPlatform::Create(World& world, Options options) {
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform(world, std::move(options)));
    if (!platform->Init()) return nullptr;
    return platform;
}

bool SdlPlatform::Init() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    int w = std::max(1, _options.windowWidth), h = std::max(1, _options.windowHeight);
    if (_options.headless) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        _surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, _options.headlessFormat);
        if (_surface) _sdl = SDL_CreateSoftwareRenderer(_surface);
    } else {
        _videoInit = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) == 0;
        if (!_videoInit) _videoInit = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        if (_videoInit && _options.place) {
            std::vector<WindowRect> displays;
            for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
                SDL_Rect d;
                if (SDL_GetDisplayUsableBounds(i, &d) == 0) displays.push_back({d.x, d.y, d.w, d.h});
            }
            WindowRect r = PlaceWindow(*_options.place, displays);
            x = r.x;
            y = r.y;
            w = r.w;
            h = r.h;
        }
        if (_videoInit) _window = SDL_CreateWindow(_options.title.c_str(), x, y, w, h, SDL_WINDOW_RESIZABLE);
        if (_window) _sdl = CreateWindowRenderer();
    }
    if (!_sdl) {
        LogError(std::string("Video: cannot create a renderer: ") + SDL_GetError());
        return false;
    }
    _ttfInit = TTF_Init() == 0;
    _imgInit = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;

    _registry = std::make_unique<RenderRegistry>(_world);
    _atlas = std::make_unique<SpriteAtlas>();
    const std::filesystem::path art = _options.assetsDir / "art";
    AnimationLibrary* animations = _world.Service<AnimationLibrary>();
    if (!animations) {
        _animations = std::make_unique<AnimationLibrary>();
        animations = _animations.get();
        _world.SetService<AnimationLibrary>(animations);
    }
    if (auto json = ReadFile(art / "atlas.json")) {
        if (!_atlas->LoadFromJson(*json) || !animations->LoadFromJson(*json))
            LogWarning("Art: atlas.json is malformed; sprites draw as placeholders");
        _atlasTexture = LoadAtlasTexture(_sdl, art / _atlas->ImageName());
    } else {
        LogWarning("Art: no atlas.json; sprites draw as placeholders");
    }
    _world.SetService<SpriteAtlas>(_atlas.get());
    if (_window) SetIcon();

    _audio = std::make_unique<SdlAudioDevice>(_options.assetsDir / "sounds", !_options.headless && _options.audio);
    _world.SetService<AudioDevice>(_audio.get());

    _text = std::make_unique<SdlText>(_sdl, SdlText::DefaultRegularFont(), SdlText::DefaultBoldFont());
    _renderer = std::make_unique<SdlRenderer>(_sdl, _world, *_registry, *_atlas, _atlasTexture, *_text);
    EventSystem::Install(_world);
    _integerScale = _options.integerScale;
    UpdateLayout();
    if (_window) {
        _world.SetService<DisplayControl>(this);
        if (_options.fullscreen) SetFullscreen(true);
        if (!_options.mappingsDir.empty()) {
            const auto db = _options.mappingsDir / "gamecontrollerdb.txt";
            std::error_code error;
            if (std::filesystem::is_regular_file(db, error)) {
                int added = SDL_GameControllerAddMappingsFromFile(db.c_str());
                if (added < 0)
                    LogWarning("Pads: cannot read " + db.string() + ": " + SDL_GetError());
                else
                    LogInfo("Pads: " + std::to_string(added) + " mappings from " + db.string());
            }
        }
        // Pads already connected; SDL also announces them, and a pad is opened once.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i);
    }
#ifdef __EMSCRIPTEN__
    if (_window) gPagePlatform = this;
    _presentToPage = _window && RendererName() == "software";
#endif
    return true;
}

void SdlPlatform::SetIcon() {
    const SpriteFrame* frame = _atlas->Find(_options.iconSprite);
    if (!frame || frame->w <= 0 || frame->h <= 0) return;
    SDL_Surface* sheet = IMG_Load((_options.assetsDir / "art" / _atlas->ImageName()).c_str());
    if (!sheet) return;
    // Pixel art: each pixel of the sprite a 4 x 4 block, as a window manager shows icons large.
    constexpr int kScale = 4;
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormat(0, frame->w * kScale, frame->h * kScale, 32, SDL_PIXELFORMAT_RGBA32);
    if (icon) {
        SDL_Rect from{frame->x, frame->y, frame->w, frame->h};
        SDL_SetSurfaceBlendMode(sheet, SDL_BLENDMODE_NONE);
        if (SDL_BlitScaled(sheet, &from, icon, nullptr) == 0) SDL_SetWindowIcon(_window, icon);
        SDL_FreeSurface(icon);
    }
    SDL_FreeSurface(sheet);
}

void SdlPlatform::OpenPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    if (PadNumber(SDL_JoystickGetDeviceInstanceID(deviceIndex)) >= 0) return;
    auto free = std::find(_pads.begin(), _pads.end(), nullptr);
    if (free == _pads.end()) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
        *free = pad;
        const char* name = SDL_GameControllerName(pad);
        LogInfo("Pads: pad " + std::to_string(free - _pads.begin()) + " is " + (name ? name : "a gamepad"));
    }
}

void SdlPlatform::ClosePad(SDL_JoystickID instance) {
    int n = PadNumber(instance);
    if (n < 0) return;
    SDL_GameControllerClose(_pads[static_cast<size_t>(n)]);
    _pads[static_cast<size_t>(n)] = nullptr;
    _sticks[static_cast<size_t>(n)] = {0, 0};
    // What the pad held goes with it; the keyboard and the other pads keep their own keys.
    _world.InputState().ReleaseSource(Device::Gamepad, n);
}

int SdlPlatform::PadNumber(SDL_JoystickID instance) const {
    for (size_t i = 0; i < _pads.size(); ++i)
        if (_pads[i] && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(_pads[i])) == instance)
            return static_cast<int>(i);
    return -1;
}

int SdlPlatform::EventPad(SDL_JoystickID instance) const {
    // SDL reports only the pads it opened; an event of another (one pushed by hand) is pad 0's.
    return std::max(0, PadNumber(instance));
}

int SdlPlatform::PadCount() const {
    return static_cast<int>(std::count_if(_pads.begin(), _pads.end(), [](auto* p) { return p != nullptr; }));
}

std::optional<WindowRect> SdlPlatform::Placement() const {
    if (!_window) return std::nullopt;
    if (_fullscreen && _manualFullscreen) return WindowRect{_windowed.x, _windowed.y, _windowed.w, _windowed.h};
    if (_fullscreen) {
        // SDL keeps the windowed size while fullscreen on the desktop.
        WindowRect r;
        SDL_GetWindowPosition(_window, &r.x, &r.y);
        SDL_GetWindowSize(_window, &r.w, &r.h);
        if (_windowed.w > 0) return WindowRect{_windowed.x, _windowed.y, _windowed.w, _windowed.h};
        return r;
    }
    WindowRect r;
    SDL_GetWindowPosition(_window, &r.x, &r.y);
    SDL_GetWindowSize(_window, &r.w, &r.h);
    return r;
}

void SdlPlatform::SetIntegerScale(bool on) {
    _integerScale = on;
    UpdateLayout();
}

void SdlPlatform::ResizeToPixels(int width, int height) {
    if (!_window || width <= 0 || height <= 0) return;
#ifdef __EMSCRIPTEN__
    // Read at each resize (a zoom changes it and resizes), not every frame: the screens choose
    // their compact layout by the page's CSS size.
    _pixelRatio = static_cast<float>(EM_ASM_DOUBLE({ return window.devicePixelRatio || 1; }));
#endif
    SDL_SetWindowSize(_window, width, height);
    UpdateLayout();
}

void SdlPlatform::PressBack() {
    if (_backHeld) return;
    _world.InputState().QueueKey(Key::Escape, true, Device::Pointer);
    _backHeld = true;
}

SdlPlatform::~SdlPlatform() {
#ifdef __EMSCRIPTEN__
    if (gPagePlatform == this) gPagePlatform = nullptr;
#endif
    if (_world.Service<AudioDevice>() == _audio.get()) _world.SetService<AudioDevice>(nullptr);
    if (_world.Service<SpriteAtlas>() == _atlas.get()) _world.SetService<SpriteAtlas>(nullptr);
    if (_animations && _world.Service<AnimationLibrary>() == _animations.get())
        _world.SetService<AnimationLibrary>(nullptr);
    _renderer.reset();
    _text.reset();
    _registry.reset();
    _audio.reset();
    if (_atlasTexture) SDL_DestroyTexture(_atlasTexture);
    if (_world.Service<DisplayControl>() == this) _world.SetService<DisplayControl>(nullptr);
    for (auto* pad : _pads)
        if (pad) SDL_GameControllerClose(pad);
    if (_sdl) SDL_DestroyRenderer(_sdl);
    if (_surface) SDL_FreeSurface(_surface);
    if (_window) SDL_DestroyWindow(_window);
    if (_ttfInit) TTF_Quit();
    if (_imgInit) IMG_Quit();
    if (_videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

// Compares in lower case and anywhere in the string, so "Mesa LLVMpipe" matches. An empty string
// does not match, which lets drivers other than OpenGL through as hardware.
bool SdlPlatform::IsSoftwareRasterizer(std::string_view glRenderer) {
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

// A cheap look at the environment and the device nodes, without loading any graphics library.
// LIBGL_ALWAYS_SOFTWARE set to anything but an empty string or "0" counts as having no GPU.
bool SdlPlatform::HasGpuDevice() {
    // Mesa reaches a GPU through a DRM node, NVIDIA's driver through its own; without either the
    // only OpenGL there can be is a software rasteriser.
    if (const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE"); forced && *forced && std::string(forced) != "0")
        return false;
    // The error_code overloads turn a missing or unreadable directory into an answer of no instead
    // of an exception. Names such as card0 and renderD128 count; by-path does not.
    std::error_code error;
    for (const char* dir : {"/dev/dri"})
        for (auto it = std::filesystem::directory_iterator(dir, error); !error && it != std::filesystem::end(it);
             it.increment(error)) {
            std::string name = it->path().filename().string();
            if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
        }
    return std::filesystem::exists("/dev/nvidia0", error);
}

// Settles on a renderer in steps, each logged with its reason: software if asked for, software if
// Auto finds no GPU, else an accelerated one. Software is also the fallback when the accelerated
// renderer cannot be created, even if the choice was not Auto. The result may still be null, which
// Init reports.
SDL_Renderer* SdlPlatform::CreateWindowRenderer() {
    using Choice = Options::RendererChoice;
    auto software = [&] {
        // The window's own framebuffer, not one behind OpenGL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        return SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    };
    if (_options.renderer == Choice::Software) {
        LogInfo("Video: software renderer (asked for)");
        return software();
    }
    // Cheapest first: no GPU device at all means no GPU renderer, and asking for one would load
    // a software OpenGL (some 70 MB) only to drop it.
    if (_options.renderer == Choice::Auto && !HasGpuDevice()) {
        LogInfo("Video: software renderer (auto: no GPU device)");
        return software();
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (_options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* gpu = SDL_CreateRenderer(_window, -1, flags);
    if (!gpu) {
        LogInfo(std::string("Video: no accelerated renderer (") + SDL_GetError() + "); software renderer");
        return software();
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(gpu, &info);
    std::string driver = info.name ? info.name : "";
    std::string gl;
    // The prefix also covers the OpenGL ES drivers. The query needs a current context, and the
    // function is looked up at run time, so the program need not link against OpenGL.
    if (driver.rfind("opengl", 0) == 0 && SDL_GL_GetCurrentContext()) {
        using GetString = const unsigned char* (*)(unsigned int);
        constexpr unsigned int kGlRenderer = 0x1F01;
        if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
            if (const unsigned char* name = get(kGlRenderer)) gl = reinterpret_cast<const char*>(name);
    }
    if (_options.renderer == Choice::Auto && IsSoftwareRasterizer(gl)) {
        LogInfo("Video: software renderer (auto: the only OpenGL is " + gl + ")");
        // SDL allows one renderer per window, so this one has to go before the software renderer
        // can be created.
        SDL_DestroyRenderer(gpu);
        return software();
    }
    LogInfo("Video: " + driver + " renderer" + (gl.empty() ? std::string() : " on " + gl));
    return gpu;
}

std::string SdlPlatform::RendererName() const {
    SDL_RendererInfo info{};
    if (!_sdl || SDL_GetRendererInfo(_sdl, &info) != 0 || !info.name) return {};
    return info.name;
}

// Reads what the renderer really got, which can differ from the vsync option: the software path
// does not ask for it.
bool SdlPlatform::HasVsync() const {
    SDL_RendererInfo info{};
    return _sdl && SDL_GetRendererInfo(_sdl, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

// Without a window, as in headless mode, the answer is false.
bool SdlPlatform::IsHidden() const {
    return _window && (SDL_GetWindowFlags(_window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

void SdlPlatform::UpdateLayout() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_sdl, &w, &h);
    ScreenLayout next = ScreenLayout::Fit(std::max(1, w), std::max(1, h), _integerScale);
    bool changed = !(next == _layout);
    _layout = next;
    // What the screens lay out by: a phone turned on its side turns their canvases too.
    if (auto* screen = _world.Service<ScreenSize>()) *screen = {_layout.outputWidth, _layout.outputHeight, _pixelRatio};
    if (changed && onResized) onResized(_layout);
}

AudioDevice* SdlPlatform::Audio() { return _audio.get(); }

// A fullscreen request is the window manager's to carry out: on a bare X server there is none,
// SDL takes the window for resized while it is not, and the picture is cut. A window without a
// frame there is taken as a sign of no window manager, and the window is laid over the display
// by hand instead.
void SdlPlatform::SetFullscreen(bool on) {
    if (!_window || on == _fullscreen) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    bool framed =
        SDL_GetWindowBordersSize(_window, &top, &left, &bottom, &right) == 0 && top + left + bottom + right > 0;
    if (on && !framed) {
        SDL_Rect display;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(_window)), &display) == 0) {
            SDL_GetWindowPosition(_window, &_windowed.x, &_windowed.y);
            SDL_GetWindowSize(_window, &_windowed.w, &_windowed.h);
            SDL_SetWindowBordered(_window, SDL_FALSE);
            SDL_SetWindowPosition(_window, display.x, display.y);
            SDL_SetWindowSize(_window, display.w, display.h);
            _manualFullscreen = _fullscreen = true;
        }
    } else if (!on && _manualFullscreen) {
        SDL_SetWindowSize(_window, _windowed.w, _windowed.h);
        SDL_SetWindowPosition(_window, _windowed.x, _windowed.y);
        SDL_SetWindowBordered(_window, SDL_TRUE);
        _manualFullscreen = _fullscreen = false;
    } else {
        if (on) {
            SDL_GetWindowPosition(_window, &_windowed.x, &_windowed.y);
            SDL_GetWindowSize(_window, &_windowed.w, &_windowed.h);
        }
        if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) _fullscreen = on;
    }
    UpdateLayout();
}

// Takes output pixels and queues reference pixels: with a 2560 x 1440 output, (640, 360) becomes
// (320, 180). A point on a bar falls outside the picture's range; at 1366 x 768 the left edge maps
// to x = -43.
void SdlPlatform::QueuePointerAt(int type, float x, float y, int id) {
    _world.InputState().QueuePointer({static_cast<PointerEvent::Type>(type), _layout.ScreenToReference({x, y}), id});
}

void SdlPlatform::HandleKey(const SDL_KeyboardEvent& e) {
    bool down = e.type == SDL_KEYDOWN;
    // The system's auto-repeat is dropped, so a held key gives a single press.
    if (down && e.repeat) return;
    bool alt = (e.keysym.mod & KMOD_ALT) != 0;
    if (down && (e.keysym.sym == SDLK_F11 || (alt && e.keysym.sym == SDLK_RETURN))) SetFullscreen(!_fullscreen);
    // Alt+Enter is used up by the fullscreen switch, on press and release alike, so the game does
    // not take it for Enter. F11 switches too but is still queued.
    if (alt && e.keysym.sym == SDLK_RETURN) return;
    if (auto key = KeyOf(e.keysym.sym)) _world.InputState().QueueKey(*key, down);
}

bool SdlPlatform::PumpEvents() {
    if (_options.headless) return true;
    // The back gesture's key is let go one frame after it went down, as a key pressed is.
    if (_backHeld) {
        _world.InputState().QueueKey(Key::Escape, false, Device::Pointer);
        _backHeld = false;
    }
    bool keepRunning = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: keepRunning = false; break;
            case SDL_WINDOWEVENT:
                if (IsFocusChange(e.window.event)) {
                    bool focused =
                        e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_SHOWN;
                    if (focused == _focused) break;
                    if (!focused) {
                        for (int id : _pointers.Held())
                            _world.InputState().QueuePointer({PointerEvent::Type::Up, {-1, -1}, id});
                        _pointers.Clear();
                        // A stick still held when the focus comes back is read back as a fresh push.
                        _sticks = {};
                    }
                    _focused = focused;
                    _world.InputState().QueueFocus(focused);
                    if (onFocusChanged) onFocusChanged(focused);
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    UpdateLayout();
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: HandleKey(e.key); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                int id = down ? _pointers.Press({.mouse = true}) : _pointers.Lift({.mouse = true});
                if (id < 0) break;
                QueuePointerAt(static_cast<int>(down ? PointerEvent::Type::Down : PointerEvent::Type::Up),
                               static_cast<float>(e.button.x), static_cast<float>(e.button.y), id);
                break;
            }
            case SDL_MOUSEMOTION: {
                int id = e.motion.which == SDL_TOUCH_MOUSEID ? -1 : _pointers.Find({.mouse = true});
                if (id < 0) break;
                QueuePointerAt(static_cast<int>(PointerEvent::Type::Move), static_cast<float>(e.motion.x),
                               static_cast<float>(e.motion.y), id);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // Every finger is its own pointer, so one can hold the stick while another fires.
                PointerSource finger{.touch = e.tfinger.touchId, .finger = e.tfinger.fingerId};
                int id = e.type == SDL_FINGERDOWN ? _pointers.Press(finger)
                         : e.type == SDL_FINGERUP ? _pointers.Lift(finger)
                                                  : _pointers.Find(finger);
                if (id < 0) break;
                auto type = e.type == SDL_FINGERDOWN ? PointerEvent::Type::Down
                            : e.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                                     : PointerEvent::Type::Move;
                QueuePointerAt(static_cast<int>(type), e.tfinger.x * _layout.outputWidth,
                               e.tfinger.y * _layout.outputHeight, id);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED: OpenPad(e.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED: ClosePad(e.cdevice.which); break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                int n = EventPad(e.cbutton.which);
                if (auto button = PadButtonOf(e.cbutton.button))
                    _world.InputState().QueuePadButton(*button, e.type == SDL_CONTROLLERBUTTONDOWN, n);
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                int n = EventPad(e.caxis.which);
                if ((e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)) {
                    // SDL's y grows downwards.
                    float v = static_cast<float>(e.caxis.value) / 32767.0f;
                    Vec2& stick = _sticks[static_cast<size_t>(n)];
                    if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                        stick.x = v;
                    else
                        stick.y = -v;
                    _world.InputState().QueueStick(stick, n);
                }
                break;
            }
            default: break;
        }
    }
    // SDL takes the first value it hears from an axis for the stick's rest position and reports
    // no motion for it. A pad that jumps straight to full deflection (a browser's pad read after
    // the push, a D-pad reported as axes) would lose its first push: the stick's position is read
    // back every frame as well.
    for (size_t n = 0; _focused && n < _pads.size(); ++n) {
        SDL_GameController* pad = _pads[n];
        if (!pad) continue;
        Vec2 stick{static_cast<float>(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX)) / 32767.0f,
                   -static_cast<float>(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY)) / 32767.0f};
        if (stick.x != _sticks[n].x || stick.y != _sticks[n].y) {
            _sticks[n] = stick;
            _world.InputState().QueueStick(stick, static_cast<int>(n));
        }
    }
    // A window manager reports size changes; a bare X server may resize a window (fullscreen,
    // for one) without a word, so the output size is read again every frame.
    if (_window) UpdateLayout();
    return keepRunning;
}

void SdlPlatform::Render() {
    _renderer->Draw(_layout);
#ifdef __EMSCRIPTEN__
    if (_presentToPage) {
        // What SDL_RenderPresent does first: the frame's batch of drawing carried out.
        SDL_RenderFlush(_sdl);
        if (PresentToPage(SDL_GetWindowSurface(_window))) return;
    }
#endif
    // Off-screen too: presenting ends the frame's batch of drawing into the target.
    SDL_RenderPresent(_sdl);
}

std::string SdlPlatform::UiSizes() const {
    Rect screen{0, 0, _layout.referenceWidth, _layout.referenceHeight};
    auto shown = [&](const GameObject& o, Rect& r) {
        auto* rect = o.GetComponent<RectTransform>();
        if (!rect) return false;
        // A panel faded out (a group at alpha 0) is neither seen nor a target.
        for (const Transform* t = &o.transform(); t; t = t->Parent())
            if (auto* group = t->gameObject().GetComponent<CanvasGroup>(); group && group->alpha <= 0) return false;
        r = rect->CanvasRect();
        return r.Width() > 0 && r.Height() > 0 && r.xMax > screen.xMin && r.xMin < screen.xMax &&
               r.yMax > screen.yMin && r.yMin < screen.yMax;
    };
    nlohmann::json targets = nlohmann::json::array(), texts = nlohmann::json::array();
    auto target = [&](const Component& c) {
        Rect r;
        if (!shown(c.gameObject(), r)) return;
        // Where a tap on its centre lands, in output pixels from the top left (the canvas's y is up).
        float x = _layout.viewX + (r.xMin + r.xMax) / 2 * _layout.scale;
        float y = _layout.viewY + (_layout.referenceHeight - (r.yMin + r.yMax) / 2) * _layout.scale;
        targets.push_back({c.gameObject().name, r.Width(), r.Height(), x, y});
    };
    for (auto* b : _world.FindObjectsOfType<Button>())
        if (b->IsInteractable()) target(*b);
    for (auto* b : _world.FindObjectsOfType<HoldButton>())
        if (b->interactable) target(*b);
    for (auto* s : _world.FindObjectsOfType<Joystick>()) target(*s);
    for (auto* t : _world.FindObjectsOfType<Text>()) {
        Rect r;
        if (t->text.empty() || t->color.a <= 0 || !shown(t->gameObject(), r)) continue;
        Vec2 size = t->gameObject().GetComponent<RectTransform>()->Size();
        float scale = size.y > 0 ? r.Height() / size.y : 1;
        texts.push_back({t->text, t->fontSize * scale});
    }
    return nlohmann::json{{"unit", _layout.scale}, {"targets", targets}, {"texts", texts}}.dump();
}

// Draws the frame afresh, because the contents of the target are not defined once it has been
// presented. It does not present, so a window shows no extra frame.
bool SdlPlatform::SaveScreenshot(const std::string& path) {
    _renderer->Draw(_layout);
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, _layout.outputWidth, _layout.outputHeight, 24, SDL_PIXELFORMAT_RGB24);
    // Stops at the first step that fails. The surface is freed below in both cases, and
    // SDL_GetError covers SDL_image's messages as well.
    bool ok = shot && SDL_RenderReadPixels(_sdl, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) LogError("Screenshot: cannot write " + path + ": " + SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

}  // namespace platform

#ifdef __EMSCRIPTEN__
// What the page (web/index.html) calls. The page sizes the canvas's pixels itself, at the
// device's pixel ratio: SDL's software renderer in the browser would draw at CSS pixels and let
// the browser blur them up.
extern "C" EMSCRIPTEN_KEEPALIVE void ironmoor_resize(int width, int height) {
    if (platform::gPagePlatform) platform::gPagePlatform->ResizeToPixels(width, height);
}

// The browser's back gesture: the back key, which each screen answers as it answers Escape.
extern "C" EMSCRIPTEN_KEEPALIVE void ironmoor_back() {
    if (platform::gPagePlatform) platform::gPagePlatform->PressBack();
}

// The browser test's measure of targets and texts (SdlPlatform::UiSizes), as
// Module.ironmoorSizes.
extern "C" EMSCRIPTEN_KEEPALIVE void ironmoor_sizes() {
    if (!platform::gPagePlatform) return;
    std::string sizes = platform::gPagePlatform->UiSizes();
    PublishUiSizes(sizes.c_str());
}
#endif
