// Collider2D and BoxCollider2D: the trigger boxes the physics world reports contacts for, and
// Rigidbody2D, the bodies that move by velocity.
//
// Every collider is a trigger; nothing is pushed apart. A collider belongs to the body on its
// own object or the nearest ancestor; colliders of one body never report contacts with each
// other. Boxes stay axis-aligned: an object turned by a quarter turn swaps the box's sides.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class Rigidbody2D;

class Collider2D : public Component {
public:
    Collider2D() : Component(PhysicsPart::Collider) {}
    // The box in world space, as the physics world sees it now.
    virtual Rect WorldBounds() const = 0;
    // The body this collider moves with (own object or an ancestor), or null.
    Rigidbody2D* AttachedBody() const { return _body; }
    uint64_t Serial() const { return _serial; }

private:
    friend class PhysicsWorld;
    Rigidbody2D* _body = nullptr;
    uint64_t _serial = 0;
    bool _live = false;                            // registered as taking part (active and enabled)
    bool _dirty = true;                            // static: its buckets must be recomputed
    int _bx0 = 0, _by0 = 0, _bx1 = -1, _by1 = -1;  // bucket range of a static collider
    Rect _bounds{};
};

class BoxCollider2D final : public Collider2D {
public:
    Vec2 size{1, 1};
    Vec2 offset{0, 0};

    void SetSize(Vec2 s);
    void SetOffset(Vec2 o);
    Rect WorldBounds() const override;
};

class Rigidbody2D final : public Component {
public:
    Rigidbody2D() : Component(PhysicsPart::Body) {}
    Vec2 velocity{0, 0};
};

}  // namespace platform
