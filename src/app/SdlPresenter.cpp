// The SDL presenter and the script's taps, on the platform's SDL layer and event system.
#include "app/Presenter.h"

#include "platform/World.h"
#include "platform/ui/EventSystem.h"

namespace app {

std::unique_ptr<Presenter> MakeSdlPresenter(platform::World&, const PresenterOptions&) { return nullptr; }

bool TapUiObject(platform::World& world, std::string_view name) {
    return platform::EventSystem::Install(world).TapObject(name);
}

}  // namespace app
