// What the engine's own classes (GameObject, Component, Transform, PhysicsWorld) tell the world
// and ask of it; not for game code, which goes through World's public interface.
#pragma once

#include "platform/GameObject.h"
#include "platform/World.h"

namespace platform {

struct WorldInternal {
    static void RefreshActivity(World& w, GameObject& o) { w.RefreshActivity(o); }
    static void OnComponentAdded(World& w, Component& c) { w.OnComponentAdded(c); }
    static void OnComponentEnabledChanged(World& w, Component& c) { w.OnComponentEnabledChanged(c); }
    static void OnTransformChanged(World& w, GameObject& o) { w.OnTransformChanged(o); }
    static void OnParentChanged(World& w, GameObject& o) { w.OnParentChanged(o); }

    // Marks a hook of the object as running, for the debug checks of DestroyImmediate.
    class HookScope {
    public:
#ifndef NDEBUG
        explicit HookScope(GameObject& o) : _object(o) { ++_object._runningHooks; }
        ~HookScope() { --_object._runningHooks; }

    private:
        GameObject& _object;
#else
        explicit HookScope(GameObject&) {}
#endif
    public:
        HookScope(const HookScope&) = delete;
        HookScope& operator=(const HookScope&) = delete;
    };
};

}  // namespace platform
