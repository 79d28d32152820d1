/*
 * Works out where an object stands by following parent links on each read, and keeps the links in
 * both directions. A local point is scaled, turned, shifted and then handed up to the parent,
 * while the inverse starts at the root and undoes those steps in the opposite order. The setters
 * store local values and report through Changed; SetParent writes the fields itself and reports
 * once, after the links and values agree.
 */
#include "platform/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/WorldInternal.h"

namespace platform {
namespace {

Vec2 Rotate(Vec2 v, float degrees) {
    // Most objects are not turned at all: no need to reduce the angle (a good part of every
    // world position asked for).
    if (degrees == 0) return v;
    // Quarter turns are exact so that grid positions stay on the grid. An angle within a turn
    // either way is its own remainder (fmod is exact), so the call is spared.
    float d = degrees > -360.0f && degrees < 360.0f ? degrees : std::fmod(degrees, 360.0f);
    // A negative remainder moves up a turn, so -90 becomes 270 and (1, 0) turns to exactly (0,
    // -1).
    if (d < 0) d += 360.0f;
    if (d == 0) return v;
    if (d == 90) return {-v.y, v.x};
    if (d == 180) return {-v.x, -v.y};
    if (d == 270) return {v.y, -v.x};
    float r = degrees * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

void Transform::Changed() { WorldInternal::OnTransformChanged(_owner.world(), _owner); }

void Transform::SetLocalPosition(Vec3 p) {
    _localPosition = p;
    Changed();
}

void Transform::SetLocalRotation(float degrees) {
    _localRotation = degrees;
    Changed();
}

void Transform::SetLocalScale(Vec3 s) {
    _localScale = s;
    Changed();
}

Vec3 Transform::Position() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }

void Transform::SetPosition(Vec3 p) {
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    Changed();
}

float Transform::Rotation() const { return _parent ? _parent->Rotation() + _localRotation : _localRotation; }

void Transform::SetRotation(float degrees) {
    _localRotation = _parent ? degrees - _parent->Rotation() : degrees;
    Changed();
}

// Multiplies axis by axis and leaves rotation out, so below an unevenly scaled parent a turned
// child's result is not its true extent.
Vec3 Transform::LossyScale() const {
    if (!_parent) return _localScale;
    Vec3 p = _parent->LossyScale();
    return {p.x * _localScale.x, p.y * _localScale.y, p.z * _localScale.z};
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec2 scaled{local.x * _localScale.x, local.y * _localScale.y};
    Vec2 r = Rotate(scaled, _localRotation);
    Vec3 inParent{r.x + _localPosition.x, r.y + _localPosition.y, local.z * _localScale.z + _localPosition.z};
    return _parent ? _parent->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 inParent = _parent ? _parent->InverseTransformPoint(world) : world;
    Vec2 d{inParent.x - _localPosition.x, inParent.y - _localPosition.y};
    Vec2 r = Rotate(d, -_localRotation);
    // A zero scale cannot be undone; dividing by 1 keeps infinities and NaN out of the result.
    auto safe = [](float s) { return s == 0 ? 1.0f : s; };
    return {r.x / safe(_localScale.x), r.y / safe(_localScale.y),
            (inParent.z - _localPosition.z) / safe(_localScale.z)};
}

Vec2 Transform::TransformVector(Vec2 local) const {
    Vec2 scaled{local.x * _localScale.x, local.y * _localScale.y};
    Vec2 r = Rotate(scaled, _localRotation);
    return _parent ? _parent->TransformVector(r) : r;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // A cycle would make the recursive world reads endless, so such a request is dropped and
    // nothing changes.
    if (parent && (parent == this || parent->IsChildOf(*this))) return;
    // World values are read before the links change, because afterwards they would be derived
    // through the new parent.
    Vec3 worldPos = Position();
    float worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    if (_parent) std::erase(_parent->_children, this);
    _parent = parent;
    if (_parent) _parent->_children.push_back(this);
    if (worldPositionStays) {
        Vec3 ps = _parent ? _parent->LossyScale() : Vec3{1, 1, 1};
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        // World scale 6 under a parent scale of 2 gives a local 3; under a parent scale of 0 the
        // world value itself is stored.
        _localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        _localRotation = _parent ? worldRot - _parent->Rotation() : worldRot;
        _localPosition = _parent ? _parent->InverseTransformPoint(worldPos) : worldPos;
    }
    WorldInternal::OnParentChanged(_owner.world(), _owner);
}

Transform* Transform::Find(std::string_view name) const {
    for (auto* c : _children)
        if (c->_owner.name == name) return c;
    return nullptr;
}

// "Panel/Button" finds Panel among the direct children, then Button among Panel's. An empty path
// gives this transform, and a missing step ends the walk with null.
Transform* Transform::FindPath(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        auto slash = path.find('/');
        auto part = path.substr(0, slash);
        t = t->Find(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

// The walk starts at the parent, so a transform is not its own child; SetParent tests for that
// case separately.
bool Transform::IsChildOf(const Transform& other) const {
    for (auto* p = _parent; p; p = p->_parent)
        if (p == &other) return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

}  // namespace platform
