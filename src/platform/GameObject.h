// GameObject: a named, tagged node of the scene with a transform and the components it owns.
//
// Guarantees: components are kept and called in the order they were added; an object is active
// in the hierarchy only when it and all its parents are active; every change of activity goes
// through the world, which sends the hooks. Objects are created and destroyed only by the
// world (World::CreateObject, World::Destroy).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace platform {

class World;

class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";

    World& world() const { return _world; }
    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool on);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Adds a component; its Awake/OnEnable run at once when the object is active (or when the
    // current build ends, inside a scene or template builder).
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        AttachComponent(std::move(owned), FrameWorkOf<T>());
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = As<T>(*c); t && !c->IsDestroyPending()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = As<T>(*c); t && !c->IsDestroyPending()) out.push_back(t);
        return out;
    }
    // This object's or the first descendant's component (depth first), active or not.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = true) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : _transform.Children())
            if (auto* t = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->Parent())
            if (auto* c = t->gameObject().template GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Name of the template this object was instantiated from ("" for hand-built objects).
    const std::string& TemplateName() const { return _templateName; }
    // Objects that survive scene loads (roots only; children go with their root).
    bool survivesSceneLoad() const { return _dontDestroyOnLoad; }

    // A direct child with this name, or null.
    GameObject* FindChild(std::string_view childName) const;
    // A descendant at a slash-separated path ("Panel/Button"), or null.
    GameObject* FindPath(std::string_view path) const;

private:
    friend class World;
    friend class Pool;
    friend struct WorldInternal;
    // Which per-frame hooks T overrides: &T::Update names Component's own unless T or a class
    // between declares one.
    template <class T>
    static constexpr uint8_t FrameWorkOf() {
        using Hook = void (Component::*)();
        uint8_t work = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), Hook>) work |= Component::kUpdateWork;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Hook>) work |= Component::kFixedUpdateWork;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Hook>) work |= Component::kLateUpdateWork;
        return work;
    }
    void AttachComponent(std::unique_ptr<Component> c, uint8_t frameWork);
    // The component as a T, or null. A component of a final class is a T exactly when its type
    // is T, a test much cheaper than a cast's walk of the class tree; lookups run many times a
    // frame, mostly missing.
    template <class T>
    static T* As(Component& c) {
        if constexpr (std::is_final_v<T>)
            return typeid(c) == typeid(T) ? static_cast<T*>(&c) : nullptr;
        else
            return dynamic_cast<T*>(&c);
    }

    World& _world;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _dontDestroyOnLoad = false;
    int _colliderCount = 0;
    bool _uiNode = false;  // carries a UI component (see Component::UiPart)
    bool _dying = false;
    bool _hooksPending = false;
    bool _waitingInPool = false;
    int _runningHooks = 0;  // counted in debug builds only
    size_t _slot = 0;
    uint64_t _creationIndex = 0;
    std::string _templateName;
};

}  // namespace platform
