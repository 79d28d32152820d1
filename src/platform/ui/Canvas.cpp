/*
 * Ties a canvas to two optional world services: its resolution follows the screen's orientation,
 * and it sits in the render registry from OnEnable to OnDisable.
 */
#include "platform/ScreenSize.h"
#include "platform/World.h"
#include "platform/render/RenderRegistry.h"
#include "platform/ui/UI.h"

namespace platform {

Vec2 Canvas::Resolution() const {
    const auto* screen = world().Service<ScreenSize>();
    return screen ? screen->Oriented(referenceResolution) : referenceResolution;
}

void Canvas::OnEnable() {
    if (auto* registry = world().Service<RenderRegistry>()) registry->Add(*this);
}

void Canvas::OnDisable() {
    if (auto* registry = world().Service<RenderRegistry>()) registry->Remove(*this);
}

}  // namespace platform
