#include "app/Presenter.h"

namespace app {
namespace {

class NullPresenter final : public Presenter {
public:
    bool PumpEvents() override { return true; }
    void Render() override {}
    void Present() override {}
    bool SaveScreenshot(const std::string&) override { return false; }
    platform::AudioDevice* Audio() override { return nullptr; }
};

}  // namespace

std::unique_ptr<Presenter> MakeNullPresenter() { return std::make_unique<NullPresenter>(); }

}  // namespace app
