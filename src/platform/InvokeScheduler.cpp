/*
 * Keeps named calls in an unsorted list and runs those whose time has come. Cancelling only marks
 * an entry; RunDue skips marked entries and erases them when its pass ends.
 */
#include "platform/InvokeScheduler.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/Time.h"

namespace platform {
namespace {
constexpr double kEpsilon = 1e-6;
}

void InvokeScheduler::Schedule(Component& owner, std::string name, float delay, float rate, std::function<void()> fn) {
    _calls.push_back({_nextOrder++, Ref<Component>(&owner), &owner, std::move(name), _time.time + std::max(0.0f, delay),
                      rate, std::move(fn)});
    _calls.back().heldForNextPass = _running;
}

void InvokeScheduler::Cancel(const Component& owner, std::string_view name) {
    for (auto& c : _calls)
        if (c.ownerKey == &owner && c.name == name) c.cancelled = true;
}

void InvokeScheduler::CancelAll(const Component& owner) {
    for (auto& c : _calls)
        if (c.ownerKey == &owner) c.cancelled = true;
}

// A one-time call is marked cancelled before it runs, so from inside itself it no longer counts.
bool InvokeScheduler::IsInvoking(const Component& owner, std::string_view name) const {
    for (auto& c : _calls)
        if (c.ownerKey == &owner && c.name == name && !c.cancelled && c.owner) return true;
    return false;
}

void InvokeScheduler::RunDue() {
    double now = _time.time + kEpsilon;
    _running = true;
    // Repeat until nothing more is due, so a long frame runs a fast repeating call each time it
    // was owed, in due order.
    for (int guard = 0; guard < 10000; ++guard) {
        // Each round searches afresh, because the previous call may have added or cancelled
        // entries. With rate 0.25, due 10.25 and time 11, a call runs four times, for 10.25, 10.5,
        // 10.75 and 11.
        Call* next = nullptr;
        for (auto& c : _calls) {
            if (c.cancelled || c.heldForNextPass || !c.owner || c.due > now) continue;
            if (!next || c.due < next->due || (c.due == next->due && c.order < next->order)) next = &c;
        }
        if (!next) break;
        auto fn = next->fn;  // the call may schedule others, which moves the vector
        if (next->rate > 0) {
            next->due += next->rate;
            // A fresh order puts the repeat behind calls already waiting for the same due time.
            next->order = _nextOrder++;
        } else {
            next->cancelled = true;
        }
        fn();
    }
    _running = false;
    for (auto& c : _calls) c.heldForNextPass = false;
    std::erase_if(_calls, [](const Call& c) { return c.cancelled || !c.owner; });
}

}  // namespace platform
