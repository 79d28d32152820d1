/*
 * Owns the game objects, decides when their components' hooks run, and drives the frame through
 * input, fixed steps, updates, rendering and cleanup. Changes to activity, parents or components
 * all end in SyncComponent, which compares the state wanted with the hooks already called and runs
 * only the difference. Destruction is normally queued and carried out in FinishFrame, where a
 * requested scene load also happens. Hooks may create, destroy or re-parent objects at nearly any
 * point, so the walks go by index or over copies, and destroyed objects leave empty slots until
 * Compact.
 */
#include "platform/World.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "platform/Collider2D.h"
#include "platform/CoroutineScheduler.h"
#include "platform/FrameList.h"
#include "platform/Input.h"
#include "platform/InvokeScheduler.h"
#include "platform/Log.h"
#include "platform/PhysicsWorld.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/TweenSystem.h"
#include "platform/WorldInternal.h"

namespace platform {

size_t World::NewServiceSlot() {
    // One counter serves the whole process, and being atomic it gives different slots to callers
    // on different threads.
    static std::atomic<size_t> next{0};
    return next++;
}

// The clock is read here so that the first frame's delta counts from construction and not from the
// clock's own zero.
World::World(const Clock& clock)
    : _clock(clock),
      _lastRealTime(clock.Now()),
      _updates(std::make_unique<FrameList>()),
      _fixedUpdates(std::make_unique<FrameList>()),
      _lateUpdates(std::make_unique<FrameList>()),
      _coroutines(std::make_unique<CoroutineScheduler>(_time)),
      _invokes(std::make_unique<InvokeScheduler>(_time)),
      _tweens(std::make_unique<TweenSystem>(_time)),
      _physics(std::make_unique<PhysicsWorld>(_time)),
      _pool(std::make_unique<Pool>(*this)),
      _input(std::make_unique<Input>()),
      _resources(std::make_unique<Resources>()),
      _random(std::make_unique<Random>(1)) {}

World::~World() {
    // Tear down while every system still exists, so OnDisable/OnDestroy can use them.
    for (size_t i = 0; i < _objects.size(); ++i)
        if (auto* o = _objects[i].get(); o && !o->transform().Parent()) DestroyNow(*o);
    // The first pass skipped objects that had a parent when it reached them; this one takes those
    // still left.
    for (size_t i = 0; i < _objects.size(); ++i)
        if (auto* o = _objects[i].get()) DestroyNow(*o);
    // Stopped sequences' frames go now: their locals may tidy up through the systems.
    _coroutines->Collect();
    _objects.clear();
}

// --- objects -----------------------------------------------------------------------------------

GameObject* World::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* obj = owned.get();
    obj->_creationIndex = _nextCreation++;
    // The slot is the object's index in _objects, which lets DestroyNow release it without a
    // search.
    obj->_slot = _objects.size();
    _objects.push_back(std::move(owned));
    ++_liveObjects;
    if (parent) {
        // Linked directly and not through SetParent: the local values stay at their defaults, and
        // RefreshActivity below takes over the parent's activity.
        parent->_children.push_back(&obj->transform());
        obj->transform()._parent = parent;
    }
    RefreshActivity(*obj);
    return obj;
}

// Only marks and queues, so the object stays usable until the end of the frame. The flag makes
// repeated requests harmless, and the queued Ref yields null if the object goes sooner by another
// way.
void World::Destroy(GameObject* object) {
    if (!object || object->_destroyPending) return;
    object->_destroyPending = true;
    _destroyQueue.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->_destroyPending) return;
    component->_destroyPending = true;
    if (component->_uiPart) ++_uiRevision;  // lookups stop finding it at once
    _destroyComponentQueue.emplace_back(component);
}

void World::DestroyImmediate(GameObject* object) {
    if (!object) return;
#ifndef NDEBUG
    assert(!HookRunningIn(*object) && "DestroyImmediate on an object whose own hook or update is running");
#endif
    // No compaction here: the caller may be inside a walk over the object list (a scene load's
    // teardown, an OnDestroy); the emptied slot is dropped at the end of the frame.
    DestroyNow(*object);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The flag goes on the root because a scene load looks at roots only and takes or spares the
    // whole subtree with them.
    object->transform().Root().gameObject()._dontDestroyOnLoad = true;
}

// A dying object is still listed while its hooks run, so it is ruled out here. One merely queued
// by Destroy can still be found until the frame ends.
bool World::Findable(const GameObject& object, bool includeInactive) {
    return !object._dying && (includeInactive || object.activeInHierarchy());
}

GameObject* World::Find(std::string_view name) const {
    for (auto& o : _objects)
        if (o && o->name == name && Findable(*o, false)) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindAll(std::string_view name, bool includeInactive) const {
    std::vector<GameObject*> out;
    for (auto& o : _objects)
        if (o && o->name == name && Findable(*o, includeInactive)) out.push_back(o.get());
    return out;
}

// --- lifecycle ---------------------------------------------------------------------------------

void World::RefreshActivity(GameObject& object) {
    Transform* parent = object.transform().Parent();
    SyncSubtree(object, parent ? parent->gameObject().activeInHierarchy() : true);
}

// Recomputes activity from the top down: an object is active only if its parent is, its own switch
// is on and it is not dying. With the parent off, a child whose own switch is on still becomes
// inactive.
void World::SyncSubtree(GameObject& object, bool parentActive) {
    bool active = parentActive && object._activeSelf && !object._dying;
    bool wasActive = object._activeInHierarchy;
    object._activeInHierarchy = active;
    if (wasActive != active && object._uiNode) ++_uiRevision;
    // Sequences stop before the loop below can call OnDisable.
    if (wasActive && !active) _coroutines->StopAllOf(object);
    // By index, since a hook may add components and move the vector's storage.
    for (size_t i = 0; i < object._components.size(); ++i) SyncComponent(*object._components[i]);
    // Copy: a hook may re-parent children while we walk them.
    auto children = object.transform().Children();
    // A child moved by a hook was already refreshed under its new parent, so it is skipped here.
    // The activity is read from the object again because a hook may have switched it meanwhile.
    for (auto* child : children)
        if (child->Parent() == &object.transform()) SyncSubtree(child->gameObject(), object._activeInHierarchy);
}

// Brings one component in line with its object's state. _enableCalled records which hook ran last,
// so calling this again with nothing changed does nothing, and OnEnable and OnDisable alternate.
void World::SyncComponent(Component& c) {
    GameObject& o = c.gameObject();
    bool active = o._activeInHierarchy;
    // Physics takes part at once; the hooks wait for the end of a build.
    if (c._physicsKind == Component::PhysicsKind::Collider)
        _physics->SetLive(static_cast<Collider2D&>(c), active && c._enabled && !o._dying);
    else if (c._physicsKind == Component::PhysicsKind::Body)
        _physics->SetLive(static_cast<Rigidbody2D&>(c), active && !o._dying);

    // During a build the object is queued once, however many of its components change. A dying
    // object is not held back, since it would be gone before the flush and miss its OnDisable.
    if (_buildDepth > 0 && !o._dying) {
        if (!o._hooksPending) {
            o._hooksPending = true;
            _pendingHooks.emplace_back(&o);
        }
        return;
    }
    WorldInternal::HookScope running(o);
    if (active && !c._awoken) {
        c._awoken = true;
        c.Awake();
        // Awake may have switched the object off, in which case OnEnable must not follow.
        active = o._activeInHierarchy;
    }
    bool want = active && c._enabled && c._awoken && !c._destroyPending;
    if (want && !c._enableCalled) {
        // Recorded before the hook runs, so a nested sync from inside OnEnable does not call it a
        // second time.
        SetEnableCalled(c, true);
        // A component switched off before its Start is still queued or parked. It is not queued
        // twice; instead _parkedWoke tells RunStarts to look through the parked ones again.
        if (!c._started && !c._inStartQueue) {
            c._inStartQueue = true;
            _startQueue.emplace_back(&c);
        } else if (!c._started) {
            _parkedWoke = true;
        }
        c.OnEnable();
    } else if (!want && c._enableCalled) {
        SetEnableCalled(c, false);
        c.OnDisable();
    }
}

// Keeps the flag and the per-frame lists in step. A component joins just the lists whose bit is
// set in _frameWork, so one without LateUpdate work costs nothing in that walk.
void World::SetEnableCalled(Component& c, bool on) {
    c._enableCalled = on;
    for (auto [work, list] : {std::pair{Component::kUpdateWork, _updates.get()},
                              std::pair{Component::kFixedUpdateWork, _fixedUpdates.get()},
                              std::pair{Component::kLateUpdateWork, _lateUpdates.get()}})
        if (c._frameWork & work) {
            if (on)
                list->Add(c);
            else
                list->Remove(c);
        }
}

#ifndef NDEBUG
// Descendants count as well, because destroying the object would take them with it.
bool World::HookRunningIn(GameObject& object) const {
    if (object._runningHooks > 0) return true;
    for (auto* child : object.transform().Children())
        if (HookRunningIn(child->gameObject())) return true;
    return false;
}
#endif

void World::OnComponentAdded(Component& c) {
    c._creationIndex = _nextComponent++;
    if (c._uiPart) {
        c.gameObject()._uiNode = true;
        ++_uiRevision;
    }
    // _physicsKind is set on registration and reset by Unlink, so the checks elsewhere see only
    // components physics currently knows.
    if (c._physicsPart == Component::PhysicsPart::Collider) {
        c._physicsKind = Component::PhysicsKind::Collider;
        ++c.gameObject()._colliderCount;
        _physics->Register(static_cast<Collider2D&>(c));
    }
    if (c._physicsPart == Component::PhysicsPart::Body) {
        c._physicsKind = Component::PhysicsKind::Body;
        _physics->Register(static_cast<Rigidbody2D&>(c));
        // This also syncs the components of the whole subtree, so the direct call at the end is
        // skipped.
        OnParentChanged(c.gameObject());  // colliders below now move with this body
        return;
    }
    SyncComponent(c);
}

void World::OnComponentEnabledChanged(Component& c) {
    if (c._uiPart) ++_uiRevision;
    SyncComponent(c);
}

// A move shifts everything below it, so the walk covers the subtree; the collider count spares
// objects without colliders the component scan.
void World::OnTransformChanged(GameObject& object) {
    if (object._uiNode) ++_uiRevision;
    if (object._colliderCount > 0)
        for (auto& c : object._components)
            if (c->_physicsKind == Component::PhysicsKind::Collider) _physics->MarkMoved(static_cast<Collider2D&>(*c));
    for (auto* child : object.transform().Children()) OnTransformChanged(child->gameObject());
}

void World::OnParentChanged(GameObject& object) {
    // Colliders are refreshed first because RefreshActivity may run hooks, which should meet them
    // already matched to the new hierarchy.
    RefreshBodies(object);
    RefreshActivity(object);
    OnTransformChanged(object);
}

void World::RefreshBodies(GameObject& object) {
    if (object._colliderCount > 0)
        for (auto& c : object._components)
            if (c->_physicsKind == Component::PhysicsKind::Collider)
                _physics->RefreshBody(static_cast<Collider2D&>(*c));
    for (auto* child : object.transform().Children()) RefreshBodies(child->gameObject());
}

void World::BeginBuild() { ++_buildDepth; }

void World::EndBuild() {
    // Builds nest: a template instantiated inside a scene build takes the depth from 2 to 1 and
    // returns, and only the outermost end runs the hooks.
    if (--_buildDepth > 0) return;
    FlushPendingHooks();
}

void World::FlushPendingHooks() {
    // Loop: a hook may itself build and queue more.
    while (!_pendingHooks.empty()) {
        // The batch is taken out first, so hooks can queue more objects without disturbing the
        // walk.
        auto pending = std::move(_pendingHooks);
        _pendingHooks.clear();
        // Hooks run in order of object creation, not of queueing. Dead references sort last and
        // count as equal to each other, which keeps the ordering valid for std::sort.
        std::sort(pending.begin(), pending.end(), [](const Ref<GameObject>& a, const Ref<GameObject>& b) {
            auto* x = a.Get();
            auto* y = b.Get();
            if (!x || !y) return x != nullptr && y == nullptr;
            return x->_creationIndex < y->_creationIndex;
        });
        // Cleared for the whole batch before any hook runs; otherwise an object changed by a
        // nested build could not be queued again.
        for (auto& ref : pending)
            if (auto* o = ref.Get()) o->_hooksPending = false;
        for (auto& ref : pending) {
            GameObject* o = ref.Get();
            if (!o) continue;
            for (size_t i = 0; i < o->_components.size(); ++i) SyncComponent(*o->_components[i]);
        }
    }
}

// --- templates and scenes ----------------------------------------------------------------------

void World::RegisterTemplate(std::string name, TemplateBuilder builder) {
    // Registering a name again replaces its earlier builder.
    _templates[std::move(name)] = std::move(builder);
}

bool World::HasTemplate(std::string_view name) const { return _templates.find(name) != _templates.end(); }

GameObject* World::Instantiate(std::string_view templateName, Transform* parent, std::optional<Vec3> position) {
    auto it = _templates.find(templateName);
    if (it == _templates.end()) {
        LogError("No template named " + std::string(templateName));
        return nullptr;
    }
    // Held until the function returns, so Awake and OnEnable see the final parent and position.
    BuildScope build(*this);
    GameObject* root = it->second(*this);
    if (!root) return nullptr;
    root->_templateName = std::string(templateName);
    // The template's local values are kept under the new parent. The position is a world one, so
    // it has to come after the parent, through which it is converted.
    if (parent) root->transform().SetParent(parent, false);
    if (position) root->transform().SetPosition(*position);
    return root;
}

void World::RegisterScene(std::string name, SceneBuilder builder) { _scenes[std::move(name)] = std::move(builder); }

// Only notes the name; the load happens in FinishFrame, and a later call in the same frame
// replaces this one.
void World::LoadScene(std::string name) { _pendingScene = std::move(name); }

void World::LoadSceneNow(std::string name) {
    // An immediate load drops a request still waiting, which would otherwise replace this scene at
    // the end of the frame.
    _pendingScene.reset();
    DoSceneLoad(name);
}

void World::DoSceneLoad(const std::string& name) {
    auto it = _scenes.find(name);
    // An unknown name returns before anything is torn down, so the current scene stays.
    if (it == _scenes.end()) {
        LogError("No scene named " + name);
        return;
    }
    // Roots are enough, as DestroyNow takes their children. The size is read each time round, so
    // roots created by an OnDestroy are reached too.
    for (size_t i = 0; i < _objects.size(); ++i) {
        GameObject* o = _objects[i].get();
        if (o && !o->transform().Parent() && !o->_dontDestroyOnLoad) DestroyNow(*o);
    }
    Compact();
    _parkedWoke = true;  // the next start pass also lets go of what the load destroyed
    _activeScene = name;
    {
        // The inner block ends the build before onSceneLoaded, so the new objects' waiting hooks
        // run ahead of that callback.
        BuildScope build(*this);
        it->second(*this);
    }
    if (onSceneLoaded) onSceneLoaded(name);
}

void World::AddFrameStartHook(std::function<void()> hook) { _frameStartHooks.push_back(std::move(hook)); }

void World::AddInputHook(std::function<void()> hook) { _inputHooks.push_back(std::move(hook)); }

// --- the frame ---------------------------------------------------------------------------------

void World::RunStarts() {
    // _started is set before Start runs, so a nested pass cannot start the component twice. A
    // disabled one is passed over and keeps its place.
    auto start = [](Component* c) {
        if (!c || c->_started || !c->_enableCalled) return;
        c->_started = true;
        c->_inStartQueue = false;
        WorldInternal::HookScope running(c->gameObject());
        c->Start();
    };
    auto done = [](const Ref<Component>& r) {
        Component* c = r.Get();
        return !c || c->_started;
    };
    // The parked ones were enabled first, so they start first, as one queue would have them.
    if (_parkedWoke) {
        // Cleared before the walk, so a Start that wakes another parked component leaves the flag
        // set for the next pass.
        _parkedWoke = false;
        for (size_t i = 0; i < _parkedStarts.size(); ++i) start(_parkedStarts[i].Get());
        std::erase_if(_parkedStarts, done);
    }
    if (_startQueue.empty()) return;
    // Components enabled by a Start are appended and started in this same pass.
    for (size_t i = 0; i < _startQueue.size(); ++i) start(_startQueue[i].Get());
    // What was switched off before its Start moves to the parked list, which is not scanned again
    // until something wakes.
    for (auto& r : _startQueue)
        if (!done(r)) _parkedStarts.push_back(std::move(r));
    _startQueue.clear();
}

// Swaps the clock to fixed time for the length of the step, so hooks reading time or deltaTime get
// the step's values, and puts the frame's values back afterwards. FixedUpdate runs before the
// physics step, and waiting sequences resume after it, seeing its result.
void World::RunFixedStep() {
    double frameTime = _time.time;
    float frameDelta = _time.deltaTime;
    _time.fixedTime += Time::kFixedDeltaTime;
    _time.time = _time.fixedTime;
    _time.deltaTime = static_cast<float>(Time::kFixedDeltaTime);
    _time.inFixedStep = true;
    _input->SetInFixedStep(true);

    _fixedUpdates->Walk([](Component& c) {
        if (!c._started) return;
        WorldInternal::HookScope running(c.gameObject());
        c.FixedUpdate();
    });
    _physics->Step();
    _coroutines->Resume(WaitKind::FixedStep);

    _input->EndFixedStep();
    _input->SetInFixedStep(false);
    _time.inFixedStep = false;
    _time.time = frameTime;
    _time.deltaTime = frameDelta;
}

void World::RunFrame() {
    double now = _clock.Now();
    // A clock that jumps back counts as no time passed.
    double real = std::max(0.0, now - _lastRealTime);
    _lastRealTime = now;
    _time.unscaledDeltaTime = static_cast<float>(real);
    _time.realtimeSinceStartup += real;
    // A long hitch is capped before the time scale applies, which bounds the fixed steps that
    // follow; the unscaled delta keeps the full length.
    double scaled = std::min(real, Time::kMaximumDeltaTime) * _time.timeScale;
    _time.deltaTime = static_cast<float>(scaled);
    _time.time += scaled;
    ++_time.frameCount;

    // 1. input
    for (size_t i = 0; i < _frameStartHooks.size(); ++i) _frameStartHooks[i]();
    _input->BeginFrame();
    for (size_t i = 0; i < _inputHooks.size(); ++i) _inputHooks[i]();

    // 2. physics steps
    RunStarts();
    _fixedAccumulator += scaled;
    // With a step of 0.02, say, a scaled delta of 0.05 runs two steps and carries 0.01 over. The
    // small tolerance lets a sum that rounding left just short of a step still count.
    while (_fixedAccumulator + 1e-9 >= Time::kFixedDeltaTime) {
        _fixedAccumulator -= Time::kFixedDeltaTime;
        RunFixedStep();
    }

    // 3. updates
    RunStarts();
    // A component enabled during this walk has not started yet, so its first Update waits for a
    // later frame.
    _updates->Walk([](Component& c) {
        if (!c._started) return;
        WorldInternal::HookScope running(c.gameObject());
        c.Update();
    });
    _invokes->RunDue();
    _coroutines->Resume(WaitKind::NextFrame);
    // Tweens advance before LateUpdate, so code there sees this frame's tweened values.
    _tweens->Advance();
    _lateUpdates->Walk([](Component& c) {
        if (!c._started) return;
        WorldInternal::HookScope running(c.gameObject());
        c.LateUpdate();
    });

    // 4. render and the end of the frame
    if (onRender) onRender(*this);
    _coroutines->Resume(WaitKind::EndOfFrame);
    _input->EndFrame();
    FinishFrame();
}

// Destruction comes before the scene load, so objects already queued are gone when the load tears
// down the rest.
void World::FinishFrame() {
    RunDeferredDestroys();
    // Components switched off this frame leave holes in the frame's lists.
    _updates->Compact();
    _fixedUpdates->Compact();
    _lateUpdates->Compact();
    if (_pendingScene) {
        // Taken out and cleared first, so a LoadScene made during the load stays pending for the
        // end of the next frame.
        std::string name = std::move(*_pendingScene);
        _pendingScene.reset();
        DoSceneLoad(name);
        // What the load itself asked to destroy (an old object's OnDestroy, a new one's Awake)
        // goes with this frame too, before anything of the new scene starts.
        RunDeferredDestroys();
    }
}

void World::RunDeferredDestroys() {
    // An OnDestroy may queue more, hence the rounds. The limit of 64 stops hooks that keep
    // queueing from hanging the frame; what remains waits for the next call.
    for (int guard = 0; guard < 64 && (!_destroyQueue.empty() || !_destroyComponentQueue.empty()); ++guard) {
        auto comps = std::move(_destroyComponentQueue);
        _destroyComponentQueue.clear();
        for (auto& ref : comps)
            if (auto* c = ref.Get()) DestroyComponentNow(*c);
        auto objs = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (auto& ref : objs)
            if (auto* o = ref.Get()) DestroyNow(*o);
    }
    _coroutines->Collect();
    if (_needsCompact) Compact();
}

// Takes the subtree from the leaves up: after everything is switched off, children are destroyed
// before their parent's own OnDestroy. The _dying flag ends a repeated call at once.
void World::DestroyNow(GameObject& object) {
    if (object._dying) return;
    object._dying = true;
    object._destroyPending = true;
    // Everything below goes too: switch the whole subtree off first (OnDisable, contact exits).
    SyncSubtree(object, false);
    // Copied because each child removes itself from the parent's list as it goes.
    auto children = object.transform().Children();
    for (auto* child : children) DestroyNow(child->gameObject());
    // By index: an OnDestroy may add components to its dying object.
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component* c = object._components[i].get();
        // A component that never had its Awake gets no OnDestroy either.
        if (c->_awoken && !c->_destroyedHookRun) {
            c->_destroyedHookRun = true;
            WorldInternal::HookScope running(object);
            c->OnDestroy();
        }
    }
    // Unlinked in a separate pass, so each OnDestroy can still use the object's other components.
    for (auto& c : object._components) Unlink(*c);
    _coroutines->StopAllOf(object);
    _tweens->KillAll(object);
    if (auto* parent = object.transform().Parent()) {
        // A child is listed once: stop at it rather than scan the rest of a long list (the map's
        // blocks are one parent's, torn down from the front).
        auto& siblings = parent->_children;
        if (auto at = std::find(siblings.begin(), siblings.end(), &object.transform()); at != siblings.end())
            siblings.erase(at);
    }
    object.transform()._parent = nullptr;
    object.MarkDead();
    size_t slot = object._slot;
    // Resetting the slot frees the object, so nothing may touch it afterwards. The slot itself
    // stays, keeping the indexes of any walk in progress valid.
    if (slot < _objects.size() && _objects[slot].get() == &object) {
        _objects[slot].reset();
        --_liveObjects;
        _needsCompact = true;
    }
}

void World::DestroyComponentNow(Component& c) {
    GameObject& o = c.gameObject();
    {
        WorldInternal::HookScope running(o);
        if (c._enableCalled) {
            SetEnableCalled(c, false);
            c.OnDisable();
        }
        if (c._awoken && !c._destroyedHookRun) {
            c._destroyedHookRun = true;
            c.OnDestroy();
        }
    }
    // Read now because Unlink resets the kind and the erase then frees the component.
    bool wasBody = c._physicsKind == Component::PhysicsKind::Body;
    if (c._uiPart) ++_uiRevision;
    Unlink(c);
    std::erase_if(o._components, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    // With the body gone from the list, the colliders at and below this object are matched again.
    if (wasBody) OnParentChanged(o);
    _needsCompact = true;
}

// Removes the component from everything that could still call it, without running a hook. MarkDead
// comes last, after which the references held in queues yield null.
void World::Unlink(Component& c) {
    if (c._enableCalled) SetEnableCalled(c, false);
    if (c._physicsKind == Component::PhysicsKind::Collider) {
        _physics->Unregister(static_cast<Collider2D&>(c));
        --c.gameObject()._colliderCount;
    } else if (c._physicsKind == Component::PhysicsKind::Body) {
        _physics->Unregister(static_cast<Rigidbody2D&>(c));
    }
    c._physicsKind = Component::PhysicsKind::None;
    _coroutines->StopAll(c);
    _invokes->CancelAll(c);
    c.MarkDead();
}

void World::Compact() {
    _needsCompact = false;
    std::erase_if(_objects, [](const std::unique_ptr<GameObject>& o) { return !o; });
    // Erasing shifts later objects down: with slots A, empty, C, the last moves from 2 to 1 and
    // must be told. For the same reason this may not run inside an index walk over _objects.
    for (size_t i = 0; i < _objects.size(); ++i) _objects[i]->_slot = i;
    _updates->Compact();
    _fixedUpdates->Compact();
    _lateUpdates->Compact();
}

}  // namespace platform
