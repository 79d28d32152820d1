// Component: a behaviour on a game object, called by the world at the moments of its life.
//
// Guarantees (decided in World, in one place): Awake once when the object first becomes active
// in the hierarchy; OnEnable each time it becomes active and enabled (after Awake the first
// time); Start once, before the first Update; OnDisable each time it stops being active or
// enabled; OnDestroy once, if it was awoken. Trigger hooks receive the other collider.
// Sequences started here stop when the object is deactivated or destroyed, not when the
// component is merely disabled; scheduled calls keep running until the component is destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Coroutine.h"
#include "platform/Ref.h"

namespace platform {

class GameObject;
class Transform;
class World;
class Collider2D;
struct Time;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    World& world() const;
    const Time& time() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool on);
    // Active in the hierarchy and enabled: the component is being updated.
    bool IsActiveAndEnabled() const { return _enableCalled; }

    // Starts a timed sequence owned by this component; it runs until its first wait at once.
    CoroutineId StartCoroutine(Co co);
    void StopCoroutine(CoroutineId id);
    void StopAllCoroutines();

    // Calls fn once after delay seconds of game time, under a name for CancelInvoke/IsInvoking.
    void Invoke(std::string name, float delay, std::function<void()> fn);
    // Calls fn after delay, then every rate seconds of game time.
    void InvokeRepeating(std::string name, float delay, float rate, std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}

protected:
    // For the UI toolkit's components (UiComponent in platform/ui/UI.h): whatever happens to
    // them, or to the objects that carry them, is counted in World::UiRevision.
    struct UiPart {};
    explicit Component(UiPart) : _uiPart(true) {}
    // For the physics world's components (Collider2D, Rigidbody2D in platform/Collider2D.h): the
    // world hands them to the physics world when they are added, told apart without a cast.
    enum class PhysicsPart : uint8_t { None, Collider, Body };
    explicit Component(PhysicsPart part) : _physicsPart(part) {}

private:
    friend class World;
    friend class GameObject;
    friend class FrameList;
    // The per-frame hooks a component's class overrides, found when it is added (a component
    // without them is never visited by the frame's walks).
    enum FrameWork : uint8_t { kUpdateWork = 1, kFixedUpdateWork = 2, kLateUpdateWork = 4 };
    // What the physics world must hear of.
    enum class PhysicsKind : uint8_t { None, Collider, Body };
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableCalled = false;
    bool _inStartQueue = false;
    bool _destroyedHookRun = false;
    bool _uiPart = false;
    uint8_t _frameWork = 0;
    PhysicsKind _physicsKind = PhysicsKind::None;
    PhysicsPart _physicsPart = PhysicsPart::None;  // what it is, _physicsKind what it is registered as
    uint64_t _creationIndex = 0;                   // the world's order of calls
};

}  // namespace platform
