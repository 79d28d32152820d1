// The SDL presenter, on the platform's SDL layer: the SDL back end's entry point (app/SdlBackEnd.h).
#include "app/Presenter.h"
#include "app/SdlBackEnd.h"

#include "platform/Resources.h"
#include "platform/World.h"
#include "platform/sdl/GalleryScene.h"
#include "platform/sdl/SdlPlatform.h"

namespace app {
namespace {

// Passes its calls on to the one SdlPlatform it owns and keeps no state of its own. The pointer is
// set at construction and never checked, so it must not be null; OpenSdlPresenter, which builds
// the object, returns early when the platform could not be created.
class SdlPresenter final : public Presenter {
public:
    explicit SdlPresenter(std::unique_ptr<platform::SdlPlatform> p) : _platform(std::move(p)) {}
    bool PumpEvents() override { return _platform->PumpEvents(); }
    void Render() override { _platform->Render(); }
    // The platform presents as it renders.
    void Present() override {}
    bool SaveScreenshot(const std::string& path) override { return _platform->SaveScreenshot(path); }
    platform::AudioDevice* Audio() override { return _platform->Audio(); }
    // The platform holds a single handler, so a second call replaces the first.
    void SetFocusHandler(std::function<void(bool)> handler) override { _platform->onFocusChanged = std::move(handler); }
    bool IsHidden() const override { return _platform->IsHidden(); }
    std::optional<platform::WindowRect> Placement() const override { return _platform->Placement(); }
    bool IsFullscreen() const override { return _platform->IsFullscreen(); }

private:
    std::unique_ptr<platform::SdlPlatform> _platform;
};

Presenter* OpenSdlPresenter(platform::World& world, const PresenterOptions& options) {
    platform::SdlPlatform::Options o;
    o.headless = options.headless;
    o.audio = options.openAudio;
    // The folder comes from the world's own resources, so the platform is given the same root the
    // world uses.
    o.assetsDir = world.Assets().Root();
    o.windowWidth = options.width;
    o.windowHeight = options.height;
    o.place = options.place;
    o.fullscreen = options.fullscreen;
    o.integerScale = options.integerScale;
    o.mappingsDir = options.mappingsDir;
    using Choice = platform::SdlPlatform::Options::RendererChoice;
    // Any other text, "auto" and an empty string included, ends in Auto without an error.
    o.renderer = options.renderer == "software"      ? Choice::Software
                 : options.renderer == "accelerated" ? Choice::Accelerated
                                                     : Choice::Auto;
    auto p = platform::SdlPlatform::Create(world, o);
    if (!p) return nullptr;
    return new SdlPresenter(std::move(p));
}

}  // namespace
}  // namespace app

extern "C" const app::SdlBackEnd* ironmoor_sdl_back_end() {
    // Filled by position, so the order must follow SdlBackEnd's fields: the presenter first, then
    // the gallery. Static, because callers use the address after this returns.
    static const app::SdlBackEnd backEnd{&app::OpenSdlPresenter, &platform::RegisterGalleryScene};
    return &backEnd;
}
