// InvokeScheduler: calls scheduled by name on game time.
//
// Guarantees: a call runs in the update phase of the first frame whose game time has reached
// its due time, in the order calls were scheduled (due time first); repeating calls reschedule
// themselves from their due time, so their pace does not drift; calls keep running while their
// object is inactive and end when their component is destroyed. A call cancelled while others
// run in the same pass does not run; a call scheduled while they run waits for the next frame's
// pass, so a call that schedules itself with no delay runs once a frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Ref.h"

namespace platform {

class Component;
struct Time;

class InvokeScheduler {
public:
    explicit InvokeScheduler(const Time& time) : _time(time) {}

    void Schedule(Component& owner, std::string name, float delay, float rate, std::function<void()> fn);
    void Cancel(const Component& owner, std::string_view name);
    void CancelAll(const Component& owner);
    bool IsInvoking(const Component& owner, std::string_view name) const;
    // Runs the calls that are due.
    void RunDue();

private:
    struct Call {
        uint64_t order;
        Ref<Component> owner;
        const Component* ownerKey;
        std::string name;
        double due;
        float rate;  // <= 0: once
        std::function<void()> fn;
        bool cancelled = false;
        bool heldForNextPass = false;
    };
    const Time& _time;
    std::vector<Call> _calls;
    uint64_t _nextOrder = 1;
    bool _running = false;
};

}  // namespace platform
