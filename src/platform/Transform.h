// Transform: where an object stands, relative to its parent, and the hierarchy itself.
//
// Guarantees: world values are derived through the parents on every read, so they are never
// stale; SetParent keeps the world position when asked to. Rotations are about z only, in
// degrees. Changes are reported to the world (colliders in the subtree are re-bucketed).
// Assumes: no cycles (SetParent refuses to make one).
#pragma once

#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace platform {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return _owner; }

    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p);
    float LocalRotation() const { return _localRotation; }
    void SetLocalRotation(float degrees);
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 s);

    // World position of the origin.
    Vec3 Position() const;
    void SetPosition(Vec3 p);
    // World rotation about z in degrees.
    float Rotation() const;
    void SetRotation(float degrees);
    // World scale (product of the scales up the hierarchy).
    Vec3 LossyScale() const;

    // Maps a point from this transform's local space into the world.
    Vec3 TransformPoint(Vec3 local) const;
    // Maps a world point into this transform's local space.
    Vec3 InverseTransformPoint(Vec3 world) const;
    // Rotates (and scales) a local direction into world space, without translation.
    Vec2 TransformVector(Vec2 local) const;

    Transform* Parent() const { return _parent; }
    // Re-parents; null makes it a root. With worldPositionStays the world position, rotation and
    // scale are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int i) const { return _children.at(i); }
    // The first direct child with this object name, or null.
    Transform* Find(std::string_view name) const;
    // A descendant at a slash-separated path of names ("Panel/Button"), or null.
    Transform* FindPath(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    Transform& Root();

private:
    friend class GameObject;
    friend class World;
    void Changed();

    GameObject& _owner;
    Vec3 _localPosition{};
    float _localRotation = 0;
    Vec3 _localScale{1, 1, 1};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
};

}  // namespace platform
