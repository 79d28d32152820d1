/*
 * Tracks changes of look for the cached tile layer: each setter returns early when nothing
 * differs, and otherwise goes through Changed.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/World.h"
#include "platform/render/RenderRegistry.h"

namespace platform {

void SpriteRenderer::Changed() {
    ++_version;
    // A disabled static sprite needs no notice here, since the registry moves its revision when
    // the sprite is listed again.
    if (!isStatic || !IsActiveAndEnabled()) return;
    if (auto* registry = world().Service<RenderRegistry>()) registry->StaticChanged();
}

void SpriteRenderer::SetSprite(std::string name) {
    if (name == sprite) return;
    sprite = std::move(name);
    Changed();
}

void SpriteRenderer::SetColor(Color c) {
    if (c == color) return;
    color = c;
    Changed();
}

void SpriteRenderer::SetSortingOrder(int order) {
    if (order == sortingOrder) return;
    sortingOrder = order;
    Changed();
}

void SpriteRenderer::SetFlip(bool x, bool y) {
    if (x == flipX && y == flipY) return;
    flipX = x;
    flipY = y;
    Changed();
}

void SpriteRenderer::OnEnable() {
    ++_version;
    // Without a registry the sprite stays unlisted until one is made, whose constructor picks it
    // up.
    if (auto* registry = world().Service<RenderRegistry>()) registry->Add(*this);
}

void SpriteRenderer::OnDisable() {
    ++_version;
    if (auto* registry = world().Service<RenderRegistry>()) registry->Remove(*this);
}

}  // namespace platform
