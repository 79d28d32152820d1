/*
 * Keeps the render registry in step with enabled canvases: enabling adds, disabling removes, and
 * without a registry nothing happens.
 */
#include "platform/World.h"
#include "platform/render/RenderRegistry.h"
#include "platform/ui/UI.h"

namespace platform {

void Canvas::OnEnable() {
    if (auto* registry = world().Service<RenderRegistry>()) registry->Add(*this);
}

void Canvas::OnDisable() {
    if (auto* registry = world().Service<RenderRegistry>()) registry->Remove(*this);
}

}  // namespace platform
