// The SDL presenter and the script's taps, on the platform's SDL layer and event system.
#include "app/Presenter.h"

#include "platform/Resources.h"
#include "platform/World.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/ui/EventSystem.h"

namespace app {
namespace {

class SdlPresenter final : public Presenter {
public:
    explicit SdlPresenter(std::unique_ptr<platform::SdlPlatform> p) : _platform(std::move(p)) {}
    bool PumpEvents() override { return _platform->PumpEvents(); }
    void Render() override { _platform->Render(); }
    // The platform presents as it renders.
    void Present() override {}
    bool SaveScreenshot(const std::string& path) override { return _platform->SaveScreenshot(path); }
    platform::AudioDevice* Audio() override { return _platform->Audio(); }
    void SetFocusHandler(std::function<void(bool)> handler) override { _platform->onFocusChanged = std::move(handler); }
    bool IsHidden() const override { return _platform->IsHidden(); }
    std::optional<platform::WindowRect> Placement() const override { return _platform->Placement(); }
    bool IsFullscreen() const override { return _platform->IsFullscreen(); }

private:
    std::unique_ptr<platform::SdlPlatform> _platform;
};

}  // namespace

std::unique_ptr<Presenter> MakeSdlPresenter(platform::World& world, const PresenterOptions& options) {
    platform::SdlPlatform::Options o;
    o.headless = options.headless;
    o.audio = options.openAudio;
    o.assetsDir = world.Assets().Root();
    o.windowWidth = options.width;
    o.windowHeight = options.height;
    o.place = options.place;
    o.fullscreen = options.fullscreen;
    o.integerScale = options.integerScale;
    o.mappingsDir = options.mappingsDir;
    using Choice = platform::SdlPlatform::Options::RendererChoice;
    o.renderer = options.renderer == "software"      ? Choice::Software
                 : options.renderer == "accelerated" ? Choice::Accelerated
                                                     : Choice::Auto;
    auto p = platform::SdlPlatform::Create(world, o);
    if (!p) return nullptr;
    return std::make_unique<SdlPresenter>(std::move(p));
}

bool TapUiObject(platform::World& world, std::string_view name) {
    return platform::EventSystem::Install(world).TapObject(name);
}

}  // namespace app
