#include "app/Presenter.h"

#include "platform/render/RenderRegistry.h"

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

}  // namespace app
