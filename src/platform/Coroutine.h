// Co: a timed sequence written as a C++20 coroutine, and the waits it can co_await.
//
//   Co Blink() {
//       for (int i = 0; i < 10; ++i) { Show(i % 2); co_await WaitForSeconds(0.2f); }
//   }
//
// Guarantees: a sequence runs up to its first wait as soon as it is started, and is resumed by
// the world's frame at the phase its wait names (see World). The awaitables only record what is
// awaited; the scheduler turns durations into deadlines when the sequence suspends, against the
// clock that applies at that moment. Assumes: a Co is handed to Component::StartCoroutine, which
// takes ownership of its frame.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/Compat.h"

namespace platform {

using CoroutineId = uint64_t;

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, FixedStep, EndOfFrame, Until };

class Co {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double duration = 0;
        std::function<bool()> until;
        std::exception_ptr error;

        Co get_return_object() { return Co(compat::coroutine_handle<promise_type>::from_promise(*this)); }
        compat::suspend_always initial_suspend() noexcept { return {}; }
        compat::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = compat::coroutine_handle<promise_type>;

    Co() = default;
    explicit Co(Handle h) : _handle(h) {}
    Co(Co&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Co& operator=(Co&& o) noexcept {
        if (this != &o) {
            Reset();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Co(const Co&) = delete;
    Co& operator=(const Co&) = delete;
    ~Co() { Reset(); }

    // Gives the frame away (to the scheduler).
    Handle Release() { return std::exchange(_handle, {}); }

private:
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

namespace detail {
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits for seconds of game time (stands still while the time scale is 0).
struct WaitForSeconds : detail::WaitBase {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Co::Handle h) const noexcept {
        h.promise().wait = WaitKind::Seconds;
        h.promise().duration = seconds;
    }
};

// Waits for seconds of real time (runs on while the game is paused).
struct WaitForSecondsRealtime : detail::WaitBase {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Co::Handle h) const noexcept {
        h.promise().wait = WaitKind::RealSeconds;
        h.promise().duration = seconds;
    }
};

// Waits until the next frame's update phase.
struct NextFrame : detail::WaitBase {
    void await_suspend(Co::Handle h) const noexcept { h.promise().wait = WaitKind::NextFrame; }
};

// Waits until the end of the next physics step.
struct WaitForFixedUpdate : detail::WaitBase {
    void await_suspend(Co::Handle h) const noexcept { h.promise().wait = WaitKind::FixedStep; }
};

// Waits until the current frame has been rendered.
struct WaitForEndOfFrame : detail::WaitBase {
    void await_suspend(Co::Handle h) const noexcept { h.promise().wait = WaitKind::EndOfFrame; }
};

// Waits, frame by frame, until the condition holds.
struct WaitUntil : detail::WaitBase {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    void await_suspend(Co::Handle h) noexcept {
        h.promise().wait = WaitKind::Until;
        h.promise().until = std::move(condition);
    }
};

}  // namespace platform
