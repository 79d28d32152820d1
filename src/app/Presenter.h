// Presenter: what the frame loop needs of a screen — events in, a picture out — so that the
// loop is the same with a window, off-screen (headless screenshots) or with nothing at all.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdl/WindowPlace.h"

namespace platform {
class World;
class AudioDevice;
}  // namespace platform

namespace app {

class Presenter {
public:
    virtual ~Presenter() = default;
    // Feeds device events into the world's input; false when the player asked to quit.
    virtual bool PumpEvents() = 0;
    // Draws the world's current frame (called from the world's render phase).
    virtual void Render() = 0;
    // Shows the drawn frame.
    virtual void Present() = 0;
    // Writes the last drawn frame as a PNG; false on failure.
    virtual bool SaveScreenshot(const std::string& path) = 0;
    // The audio device, or null when the game runs silent.
    virtual platform::AudioDevice* Audio() = 0;
    // Called with false when the window loses the focus and true when it gets it back.
    virtual void SetFocusHandler(std::function<void(bool)> handler) { (void)handler; }
    // True while nothing of the picture can be seen (window hidden or minimised).
    virtual bool IsHidden() const { return false; }
    // The window's windowed place and whether it is fullscreen, to be stored (none headless).
    virtual std::optional<platform::WindowRect> Placement() const { return std::nullopt; }
    virtual bool IsFullscreen() const { return false; }
};

// A presenter that shows nothing and hears nothing (headless without screenshots).
std::unique_ptr<Presenter> MakeNullPresenter(platform::World& world);

struct PresenterOptions {
    bool headless = false;
    bool openAudio = true;
    int width = 1280;
    int height = 720;
    // "auto", "accelerated" or "software" (windowed only; headless always draws in software).
    std::string renderer = "auto";
    // Windowed only: the window stored from the last run, and the display choices.
    std::optional<platform::WindowRect> place{};
    bool fullscreen = false;
    bool integerScale = false;
    std::filesystem::path mappingsDir{};
};
// A presenter on SDL: a window, or an off-screen target when headless; null when SDL fails or the
// SDL back end cannot be loaded (the reason is logged). The first call loads the back end where
// it is a module (app/SdlBackEnd.h).
std::unique_ptr<Presenter> MakeSdlPresenter(platform::World& world, const PresenterOptions& options);
// Registers the gallery scene (platform/sdl/GalleryScene.h) of the SDL back end; false when the
// back end cannot be loaded.
bool RegisterGallery(platform::World& world);

// Presses and releases the pointer on the centre of the topmost active UI object of that name,
// through the event system; false when there is none.
bool TapUiObject(platform::World& world, std::string_view name);

}  // namespace app
