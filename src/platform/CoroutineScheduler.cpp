/*
 * Runs sequences up to their next wait and resumes them when that wait is over. Start and Resume
 * both go through Step, which resumes the coroutine and then lets AfterSuspend read the promise
 * for an error, the end or a new deadline. Stopping a sequence only sets a flag in the shared
 * list; its frame lives on until Collect erases the entry or the scheduler is destroyed.
 */
#include "platform/CoroutineScheduler.h"

#include <algorithm>
#include <exception>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace platform {
namespace {
// Sums of 1/60 s steps fall a hair short of round deadlines; this keeps "wait 1.5 s" to 90 frames.
constexpr double kEpsilon = 1e-6;
}  // namespace

CoroutineScheduler::~CoroutineScheduler() {
    for (auto& r : _routines)
        if (r.handle) r.handle.destroy();
}

CoroutineId CoroutineScheduler::Start(Component& owner, Co co) {
    auto handle = co.Release();
    // Ids start at 1, so 0 can stand for "nothing was started".
    if (!handle) return 0;
    Routine r{_nextId++, handle, Ref<Component>(&owner), &owner.gameObject()};
    CoroutineId id = r.id;
    _routines.push_back(std::move(r));
    // The part before the first wait runs inside Start. That code may start further sequences and
    // move the vector, which is why id was copied out first.
    Step(_routines.back());
    return id;
}

const CoroutineScheduler::Routine* CoroutineScheduler::Find(CoroutineId id) const {
    // Ids grow with every start and removals keep the order, so the list is sorted by id.
    auto it = std::lower_bound(_routines.begin(), _routines.end(), id,
                               [](const Routine& r, CoroutineId wanted) { return r.id < wanted; });
    return it != _routines.end() && it->id == id ? &*it : nullptr;
}

void CoroutineScheduler::Step(Routine& r) {
    // Id and handle are copied while r is still valid; after resume the reference may dangle.
    CoroutineId id = r.id;
    r.running = true;
    auto handle = r.handle;
    handle.resume();
    // A sequence may start others while it runs, which moves the vector: find it again.
    Routine* again = Find(id);
    if (!again) return;
    again->running = false;
    AfterSuspend(*again);
}

void CoroutineScheduler::AfterSuspend(Routine& r) {
    auto& p = r.handle.promise();
    // An exception ends this sequence alone: it is logged here and not passed on to whoever called
    // Start or Resume.
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            LogError(std::string("sequence failed: ") + e.what());
        } catch (...) {
            LogError("sequence failed");
        }
        p.error = nullptr;
        r.stopped = true;
        return;
    }
    if (r.handle.done()) {
        r.stopped = true;
        return;
    }
    // Counted from the moment of suspension: a 1.5 s wait begun at time 2.0 is due at 3.5. Other
    // kinds of wait leave the deadline untouched, and Resume does not read it for them.
    if (p.wait == WaitKind::Seconds) r.deadline = _time.time + p.duration;
    if (p.wait == WaitKind::RealSeconds) r.deadline = _time.realtimeSinceStartup + p.duration;
}

void CoroutineScheduler::Stop(CoroutineId id) {
    if (Routine* r = Find(id)) r->stopped = true;
}

void CoroutineScheduler::StopAll(const Component& owner) {
    for (auto& r : _routines)
        if (r.owner.Get() == &owner) r.stopped = true;
}

void CoroutineScheduler::StopAllOf(const GameObject& object) {
    for (auto& r : _routines)
        if (r.object == &object) r.stopped = true;
}

bool CoroutineScheduler::IsRunning(CoroutineId id) const {
    const Routine* r = Find(id);
    return r && !r->stopped && r->owner;
}

size_t CoroutineScheduler::Count() const {
    return std::count_if(_routines.begin(), _routines.end(), [](const Routine& r) { return !r.stopped && r.owner; });
}

void CoroutineScheduler::Resume(WaitKind phase) {
    // Sequences started during this pass wait for the next pass of their phase.
    size_t count = _routines.size();
    for (size_t i = 0; i < count && i < _routines.size(); ++i) {
        Routine& r = _routines[i];
        if (r.stopped || r.running) continue;
        Component* owner = r.owner.Get();
        // Deactivating the object ends the sequence for good; nothing clears stopped when the
        // object becomes active again.
        if (!owner || !owner->gameObject().activeInHierarchy()) {
            r.stopped = true;
            continue;
        }
        auto& p = r.handle.promise();
        bool due = false;
        switch (phase) {
            case WaitKind::FixedStep: due = p.wait == WaitKind::FixedStep; break;
            case WaitKind::EndOfFrame: due = p.wait == WaitKind::EndOfFrame; break;
            // Timed and conditional waits are tested in this phase too. With a deadline of 3.5, a
            // clock at 3.4999999 already counts as due.
            case WaitKind::NextFrame:
                if (p.wait == WaitKind::NextFrame)
                    due = true;
                else if (p.wait == WaitKind::Seconds)
                    due = _time.time + kEpsilon >= r.deadline;
                else if (p.wait == WaitKind::RealSeconds)
                    due = _time.realtimeSinceStartup + kEpsilon >= r.deadline;
                else if (p.wait == WaitKind::Until)
                    due = !p.until || p.until();
                break;
            default: break;
        }
        if (!due) continue;
        // Re-check: the condition above may have run game code.
        if (_routines[i].stopped) continue;
        // Indexed afresh instead of using r, which dangles if the condition started a sequence and
        // the vector grew.
        Step(_routines[i]);
    }
}

void CoroutineScheduler::Collect() {
    // Erasing keeps the remaining entries in order, as the binary search in Find requires.
    std::erase_if(_routines, [](Routine& r) {
        if (r.running) return false;
        if (!r.stopped && r.owner && r.object) return false;
        if (r.handle) r.handle.destroy();
        return true;
    });
}

}  // namespace platform
