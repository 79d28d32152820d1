// RenderRegistry: the world's drawables, kept in lists so that a frame never walks every object.
//
// Guarantees: a SpriteRenderer, TextMesh or Canvas is listed exactly while it is active and
// enabled (they add and remove themselves through the world's RenderRegistry service); each
// gets a sequence number at its first listing, in the order they first became enabled, which
// for objects of a scene is their creation order; the static revision changes whenever a static
// sprite appears, disappears or changes its look. Removal is O(1) (swap with the last entry),
// so list order is not draw order: the renderer sorts.
// The registry installs itself as the world's RenderRegistry service while it lives, and lists
// the drawables already enabled when it is made. Assumes: it dies before its world.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class World;
class SpriteRenderer;
class TextMesh;
class Canvas;

class RenderRegistry {
public:
    // Lists every active and enabled drawable of the world, in creation order.
    explicit RenderRegistry(World& world);
    ~RenderRegistry();
    RenderRegistry(const RenderRegistry&) = delete;
    RenderRegistry& operator=(const RenderRegistry&) = delete;

    void Add(SpriteRenderer& s);
    void Remove(SpriteRenderer& s);
    void Add(TextMesh& t);
    void Remove(TextMesh& t);
    void Add(Canvas& c);
    void Remove(Canvas& c);
    // A static sprite changed its look.
    void StaticChanged() { ++_staticRevision; }

    const std::vector<SpriteRenderer*>& Sprites() const { return _sprites; }
    const std::vector<TextMesh*>& TextMeshes() const { return _texts; }
    const std::vector<Canvas*>& Canvases() const { return _canvases; }
    uint64_t StaticRevision() const { return _staticRevision; }
    // Hands out the next creation-order number.
    uint64_t NextSequence() { return ++_sequence; }

private:
    template <class T>
    void AddTo(std::vector<T*>& list, T& item);
    template <class T>
    static bool RemoveFrom(std::vector<T*>& list, T& item);

    World& _world;
    std::vector<SpriteRenderer*> _sprites;
    std::vector<TextMesh*> _texts;
    std::vector<Canvas*> _canvases;
    uint64_t _staticRevision = 1;
    uint64_t _sequence = 0;
};

}  // namespace platform
