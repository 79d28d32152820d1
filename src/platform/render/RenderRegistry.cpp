/*
 * Stores each drawable's list position in the drawable itself, so AddTo and RemoveFrom need no
 * search; both first check that the list holds the item at that index. Components call Add and
 * Remove from OnEnable and OnDisable, and the constructor does the adding for those enabled
 * earlier. For static sprites both calls also move the static revision.
 */
#include "platform/render/RenderRegistry.h"

#include "platform/World.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/UI.h"

namespace platform {

// Lists an item once, giving it a creation-order number the first time it is ever listed.
template <class T>
void RenderRegistry::AddTo(std::vector<T*>& list, T& item) {
    if (item._registryIndex < list.size() && list[item._registryIndex] == &item) return;
    if (item._sequence == 0) item._sequence = NextSequence();
    // An item that arrives with number 7 lifts a fresh counter to 7, so the next new item gets 8.
    if (item._sequence > _sequence) _sequence = item._sequence;  // listed by an earlier registry
    item._registryIndex = list.size();
    list.push_back(&item);
}

template <class T>
bool RenderRegistry::RemoveFrom(std::vector<T*>& list, T& item) {
    size_t i = item._registryIndex;
    item._registryIndex = SIZE_MAX;
    if (i >= list.size() || list[i] != &item) return false;
    // Removing A from [A, B, C] gives [C, B], and C must learn its new index 0 or its own removal
    // would fail.
    list[i] = list.back();
    list[i]->_registryIndex = i;
    list.pop_back();
    return true;
}

RenderRegistry::RenderRegistry(World& world) : _world(world) {
    world.ForEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (auto& c : o.Components()) {
            if (!c->IsActiveAndEnabled()) continue;
            if (auto* s = dynamic_cast<SpriteRenderer*>(c.get()))
                Add(*s);
            else if (auto* t = dynamic_cast<TextMesh*>(c.get()))
                Add(*t);
            else if (auto* k = dynamic_cast<Canvas*>(c.get()))
                Add(*k);
        }
    });
    _world.SetService<RenderRegistry>(this);
}

RenderRegistry::~RenderRegistry() {
    // Another registry may have taken over the service since, and that one must stay installed.
    if (_world.Service<RenderRegistry>() == this) _world.SetService<RenderRegistry>(nullptr);
}

void RenderRegistry::Add(SpriteRenderer& s) {
    AddTo(_sprites, s);
    if (s.isStatic) ++_staticRevision;
}

void RenderRegistry::Remove(SpriteRenderer& s) {
    if (RemoveFrom(_sprites, s) && s.isStatic) ++_staticRevision;
}

void RenderRegistry::Add(TextMesh& t) { AddTo(_texts, t); }
void RenderRegistry::Remove(TextMesh& t) { RemoveFrom(_texts, t); }
void RenderRegistry::Add(Canvas& c) { AddTo(_canvases, c); }
void RenderRegistry::Remove(Canvas& c) { RemoveFrom(_canvases, c); }

}  // namespace platform
