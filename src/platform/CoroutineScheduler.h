// CoroutineScheduler: owns the frames of running sequences and resumes them at their phase.
//
// Guarantees: a sequence is resumed only while its owning component exists and its object is
// active; stopping a sequence that is running (it stopped itself, or deactivated its own
// object) lets it run on to its next wait, where its frame is destroyed — a frame is never
// destroyed while it runs. Sequences are resumed in the order they were started.
#pragma once

#include <utility>
#include <vector>

#include "platform/Coroutine.h"
#include "platform/Ref.h"

namespace platform {

class Component;
class GameObject;
struct Time;

class CoroutineScheduler {
public:
    explicit CoroutineScheduler(const Time& time) : _time(time) {}
    ~CoroutineScheduler();

    CoroutineId Start(Component& owner, Co co);
    void Stop(CoroutineId id);
    void StopAll(const Component& owner);
    void StopAllOf(const GameObject& object);
    bool IsRunning(CoroutineId id) const;
    size_t Count() const;

    // Resumes every sequence whose wait of this kind is over.
    void Resume(WaitKind phase);
    // Frees the frames of stopped and finished sequences.
    void Collect();

private:
    struct Routine {
        CoroutineId id;
        Co::Handle handle;
        Ref<Component> owner;
        const GameObject* object;
        double deadline = 0;
        bool stopped = false;
        bool running = false;
    };
    void Step(Routine& r);
    void AfterSuspend(Routine& r);
    // By binary search: the list is in id order. Null when it has been collected.
    const Routine* Find(CoroutineId id) const;
    Routine* Find(CoroutineId id) { return const_cast<Routine*>(std::as_const(*this).Find(id)); }

    const Time& _time;
    std::vector<Routine> _routines;
    CoroutineId _nextId = 1;
};

}  // namespace platform
