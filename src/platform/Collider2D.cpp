#include "platform/Collider2D.h"

#include <cmath>
#include <utility>

#include "platform/GameObject.h"
#include "platform/PhysicsWorld.h"
#include "platform/World.h"

namespace platform {

void BoxCollider2D::SetSize(Vec2 s) {
    size = s;
    world().Physics().MarkMoved(*this);
}

void BoxCollider2D::SetOffset(Vec2 o) {
    offset = o;
    world().Physics().MarkMoved(*this);
}

Rect BoxCollider2D::WorldBounds() const {
    const Transform& t = gameObject().transform();
    Vec3 c = t.TransformPoint({offset.x, offset.y, 0});
    Vec3 s = t.LossyScale();
    float w = std::fabs(size.x * s.x), h = std::fabs(size.y * s.y);
    // Below a half turn the angle is its own remainder (fmod is exact): no call, mostly.
    const float turned = std::fabs(t.Rotation());
    float r = turned < 180.0f ? turned : std::fmod(turned, 180.0f);
    if (std::fabs(r - 90.0f) < 1.0f) std::swap(w, h);
    return Rect::FromCenter({c.x, c.y}, {w, h});
}

}  // namespace platform
