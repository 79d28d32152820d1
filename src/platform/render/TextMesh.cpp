/*
 * Enters the label in the world's RenderRegistry while it is enabled, and does nothing when there
 * is no registry.
 */
#include "platform/render/TextMesh.h"

#include "platform/World.h"
#include "platform/render/RenderRegistry.h"

namespace platform {

void TextMesh::OnEnable() {
    if (auto* registry = world().Service<RenderRegistry>()) registry->Add(*this);
}

void TextMesh::OnDisable() {
    if (auto* registry = world().Service<RenderRegistry>()) registry->Remove(*this);
}

}  // namespace platform
