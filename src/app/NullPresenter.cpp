// The null presenter, the SDL presenter as the SDL back end hands it out, and the script's taps.
#include "app/Presenter.h"

#include "app/SdlBackEnd.h"
#include "platform/render/RenderRegistry.h"
#include "platform/ui/EventSystem.h"

namespace app {
namespace {

// Draws nothing, but keeps the list of what would be drawn: the UI finds its canvases in that
// list, and without it every frame's input and focus handling walked every component of every
// object to find them (a third of a headless run's time).
class NullPresenter final : public Presenter {
public:
    explicit NullPresenter(platform::World& world) : _registry(world) {}
    bool PumpEvents() override { return true; }
    void Render() override {}
    void Present() override {}
    bool SaveScreenshot(const std::string&) override { return false; }
    platform::AudioDevice* Audio() override { return nullptr; }

private:
    platform::RenderRegistry _registry;
};

}  // namespace

std::unique_ptr<Presenter> MakeNullPresenter(platform::World& world) { return std::make_unique<NullPresenter>(world); }

std::unique_ptr<Presenter> MakeSdlPresenter(platform::World& world, const PresenterOptions& options) {
    const SdlBackEnd* backEnd = FindSdlBackEnd();
    return std::unique_ptr<Presenter>(backEnd ? backEnd->openPresenter(world, options) : nullptr);
}

bool RegisterGallery(platform::World& world) {
    const SdlBackEnd* backEnd = FindSdlBackEnd();
    if (backEnd) backEnd->registerGallery(world);
    return backEnd != nullptr;
}

bool TapUiObject(platform::World& world, std::string_view name) {
    return platform::EventSystem::Install(world).TapObject(name);
}

}  // namespace app
