// World: the running game — its objects, the lifecycle of their components, one frame's order,
// scenes, templates, and the systems the frame drives (sequences, scheduled calls, tweens,
// physics, pool, input).
//
// Frame order (RunFrame):
//   1. frame-start hooks, then input: queued device events become key states and pointer events,
//      then the input hooks;
//   2. Start of components not yet started, then the fixed steps of 0.02 s of game time, as
//      many as the scaled time owes (none at time scale 0): FixedUpdate -> bodies move ->
//      trigger contacts sent -> sequences waiting for the physics step resume;
//   3. Start of components enabled since (during the fixed steps) -> Update -> due scheduled
//      calls -> sequences waiting for a frame or for seconds -> tweens -> LateUpdate;
//   4. render -> sequences waiting for the end of the frame -> deferred destroys -> scene load
//      -> the destroys that the load asked for.
//
// Guarantees: components are updated in creation order; objects created or activated during a
// builder (scene or template) get their Awake/OnEnable when the outermost builder returns, all
// Awakes of a loaded scene before any Start; Destroy and LoadScene take effect at the end of
// the frame, and until then every lookup (Find, FindAll, FindObjectOfType, FindObjectsOfType)
// still sees the object, as the rest of the frame does; changes made to the object lists while
// they are walked are picked up safely (walks go by index over stable storage, destroyed slots are
// compacted at the end of a frame).
// Cost: the frame's walks visit only components that are active, enabled and override the hook
// the walk calls (lists the lifecycle keeps), so objects without per-frame work cost nothing
// per frame.
// Assumes: one thread, the main loop's. Debug builds check the documented preconditions.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Coroutine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

namespace platform {

class CoroutineScheduler;
class InvokeScheduler;
class TweenSystem;
class PhysicsWorld;
class Pool;
class Input;
class Resources;
class Random;
class FrameList;

using SceneBuilder = std::function<void(World&)>;
using TemplateBuilder = std::function<GameObject*(World&)>;

class World {
public:
    // The world reads real time from the clock it is given (kept alive by the caller).
    explicit World(const Clock& clock);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- objects ---------------------------------------------------------------------------
    // Creates an active object at the scene root (or under parent).
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Destroys the object and its children at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Destroys at once; for teardown and tests (an OnDestroy may use it on another object), never
    // on an object whose own hook, update or contact handler is running (debug builds check it).
    void DestroyImmediate(GameObject* object);
    // Marks a root object to survive scene loads.
    void DontDestroyOnLoad(GameObject* object);
    // The first active object with this name, in creation order, or null.
    GameObject* Find(std::string_view name) const;
    // Every object with this name, active or not, in creation order.
    std::vector<GameObject*> FindAll(std::string_view name, bool includeInactive = true) const;
    // The first component of this type on an active object, in creation order.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : _objects)
            if (o && Findable(*o, includeInactive))
                if (auto* c = o->GetComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : _objects)
            if (o && Findable(*o, includeInactive))
                for (auto* c : o->GetComponents<T>()) out.push_back(c);
        return out;
    }
    // Every live object, in creation order (slots of destroyed objects are skipped).
    template <class F>
    void ForEachObject(F&& f) const {
        for (size_t i = 0; i < _objects.size(); ++i)
            if (auto* o = _objects[i].get()) f(*o);
    }
    size_t ObjectCount() const { return _liveObjects; }

    // --- builders ----------------------------------------------------------------------------
    // Inside a build, Awake/OnEnable wait until the outermost build ends.
    void BeginBuild();
    void EndBuild();
    struct BuildScope {
        explicit BuildScope(World& w) : world(w) { world.BeginBuild(); }
        ~BuildScope() { world.EndBuild(); }
        World& world;
    };

    void RegisterTemplate(std::string name, TemplateBuilder builder);
    bool HasTemplate(std::string_view name) const;
    // Builds an instance of the template (active, at the root or under parent).
    GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr,
                            std::optional<Vec3> position = std::nullopt);

    void RegisterScene(std::string name, SceneBuilder builder);
    // Loads the scene at the end of this frame.
    void LoadScene(std::string name);
    // Loads at once, outside a frame (start-up and tests).
    void LoadSceneNow(std::string name);
    const std::string& ActiveScene() const { return _activeScene; }
    // Called after each scene load, with the scene's name.
    std::function<void(const std::string&)> onSceneLoaded;

    // --- the frame ---------------------------------------------------------------------------
    // Runs one frame at the clock's current time.
    void RunFrame();
    // The renderer, called in phase 4 (null when nothing draws).
    std::function<void(World&)> onRender;
    // Called at the start of every frame, before input (web completions, device polling).
    void AddFrameStartHook(std::function<void()> hook);
    // Runs right after the input phase has taken the queued events, before any Start, physics
    // step or update: where the UI's event system takes the keys that are its own, so no game
    // component of the frame sees them.
    void AddInputHook(std::function<void()> hook);

    const Time& time() const { return _time; }
    void SetTimeScale(float scale) { _time.timeScale = scale < 0 ? 0 : scale; }
    float TimeScale() const { return _time.timeScale; }

    CoroutineScheduler& Coroutines() { return *_coroutines; }
    InvokeScheduler& Invokes() { return *_invokes; }
    TweenSystem& Tweens() { return *_tweens; }
    PhysicsWorld& Physics() { return *_physics; }
    Pool& ObjectPool() { return *_pool; }
    Input& InputState() { return *_input; }
    Resources& Assets() { return *_resources; }
    Random& Rng() { return *_random; }

    // --- services ----------------------------------------------------------------------------
    // Process-wide services the app hands to the game (settings store, audio device, ad
    // networks...), found by type. The world does not own them. Each type gets its slot once
    // per process, so a lookup, made many times a frame, is an index into a vector.
    template <class T>
    void SetService(T* service) {
        const size_t slot = ServiceSlot<T>();
        if (slot >= _services.size()) _services.resize(slot + 1, nullptr);
        _services[slot] = service;
    }
    template <class T>
    T* Service() const {
        const size_t slot = ServiceSlot<T>();
        return slot < _services.size() ? static_cast<T*>(_services[slot]) : nullptr;
    }

    // Counts every change that can change what a tap or a key reaches: a UI component added,
    // enabled, disabled or destroyed, an object carrying one activated, deactivated, moved,
    // scaled or re-parented. The UI's own fields (a rectangle's anchors, a group's flags) are not
    // counted: a reader that caches what it worked out from them compares them itself.
    uint64_t UiRevision() const { return _uiRevision; }

private:
    template <class T>
    static size_t ServiceSlot() {
        static const size_t slot = NewServiceSlot();
        return slot;
    }
    static size_t NewServiceSlot();

    // What GameObject, Component and Transform tell the world (platform/WorldInternal.h).
    friend struct WorldInternal;
    void RefreshActivity(GameObject& object);
    void OnComponentAdded(Component& component);
    void OnComponentEnabledChanged(Component& component);
    void OnTransformChanged(GameObject& object);
    void OnParentChanged(GameObject& object);

    // What every lookup sees: objects not yet destroyed (a destroy asked for this frame has not
    // happened yet), active ones unless asked for inactive ones too.
    static bool Findable(const GameObject& object, bool includeInactive);
    void SyncSubtree(GameObject& object, bool parentActive);
    void SyncComponent(Component& c);
    void SetEnableCalled(Component& c, bool on);
    void RefreshBodies(GameObject& object);
    void FlushPendingHooks();
    void RunStarts();
    void RunFixedStep();
    void FinishFrame();
    void RunDeferredDestroys();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    // Everything the world and its systems hold of a component that goes: the one unlink of
    // both destroy paths (its hooks have run).
    void Unlink(Component& component);
    void Compact();
    void DoSceneLoad(const std::string& name);
#ifndef NDEBUG
    // Debug builds count the hooks running on each object, to check DestroyImmediate's
    // precondition.
    bool HookRunningIn(GameObject& object) const;
#endif

    const Clock& _clock;
    Time _time;
    double _lastRealTime = 0;
    double _fixedAccumulator = 0;

    std::vector<std::unique_ptr<GameObject>> _objects;
    size_t _liveObjects = 0;
    uint64_t _nextCreation = 1;
    uint64_t _nextComponent = 1;
    // Components with Update, FixedUpdate and LateUpdate work, active and enabled.
    std::unique_ptr<FrameList> _updates, _fixedUpdates, _lateUpdates;
    // Components to start, in the order they were enabled: those enabled since the last start
    // pass, and before them the ones a pass found switched off again (pooled blocks, mostly),
    // looked at only once one of those is enabled again, so that they cost nothing per frame.
    std::vector<Ref<Component>> _startQueue;
    std::vector<Ref<Component>> _parkedStarts;
    bool _parkedWoke = false;
    std::vector<Ref<GameObject>> _destroyQueue;
    std::vector<Ref<GameObject>> _pendingHooks;
    std::vector<Ref<Component>> _destroyComponentQueue;
    int _buildDepth = 0;
    bool _needsCompact = false;
    uint64_t _uiRevision = 0;

    std::map<std::string, TemplateBuilder, std::less<>> _templates;
    std::map<std::string, SceneBuilder, std::less<>> _scenes;
    std::string _activeScene;
    std::optional<std::string> _pendingScene;
    std::vector<std::function<void()>> _frameStartHooks;
    std::vector<std::function<void()>> _inputHooks;

    std::vector<void*> _services;
    std::unique_ptr<CoroutineScheduler> _coroutines;
    std::unique_ptr<InvokeScheduler> _invokes;
    std::unique_ptr<TweenSystem> _tweens;
    std::unique_ptr<PhysicsWorld> _physics;
    std::unique_ptr<Pool> _pool;
    std::unique_ptr<Input> _input;
    std::unique_ptr<Resources> _resources;
    std::unique_ptr<Random> _random;
};

}  // namespace platform
