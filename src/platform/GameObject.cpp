/*
 * Passes activity changes and new components on to the world, and leaves child lookups to the
 * transform.
 */
#include "platform/GameObject.h"

#include "platform/World.h"
#include "platform/WorldInternal.h"

namespace platform {

GameObject::GameObject(World& world, std::string name_) : name(std::move(name_)), _world(world), _transform(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool on) {
    // Only a real change makes the world refresh activity.
    if (_activeSelf == on) return;
    _activeSelf = on;
    WorldInternal::RefreshActivity(_world, *this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, uint8_t frameWork) {
    // Owner, work bits and list entry are all set before the world is told, since it may run the
    // component's hooks at once.
    c->_gameObject = this;
    c->_frameWork = frameWork;
    Component* raw = c.get();
    _components.push_back(std::move(c));
    WorldInternal::OnComponentAdded(_world, *raw);
}

GameObject* GameObject::FindChild(std::string_view childName) const {
    auto* t = _transform.Find(childName);
    return t ? &t->gameObject() : nullptr;
}

GameObject* GameObject::FindPath(std::string_view path) const {
    auto* t = _transform.FindPath(path);
    return t ? &t->gameObject() : nullptr;
}

}  // namespace platform
