// TweenSystem: values that change over a duration — moves, scales, fades, colours.
//
//   world.Tweens().MoveX(*door, 3.5f, 1.0f).SetEase(Ease::OutBack).OnComplete([&] { Opened(); });
//
// Guarantees: a tween's start value is read when its delay is over, not when it is made; it
// ends exactly on its end value and then runs its completion action once; a killed tween never
// completes; a paused one stands still; tweens of a destroyed target end silently. Game-time
// tweens stand still at time scale 0, real-time ones do not. Every tween is keyed by the object
// it acts on, so "all tweens of this object" can be paused, resumed or killed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {

class GameObject;
struct Time;

enum class Ease { Linear, OutBack, InBack, OutQuad, InOutQuad };

// Eased progress for t in [0, 1]; OutBack overshoots its end by an amount set by overshoot.
float Evaluate(Ease ease, float t, float overshoot = 1.70158f);

using TweenId = uint64_t;

class TweenSystem;

// A handle to set a tween up after it has been made; all setters return the handle.
class TweenRef {
public:
    TweenRef(TweenSystem& system, TweenId id) : _system(&system), _id(id) {}
    TweenRef& SetEase(Ease ease, float overshoot = 1.70158f);
    TweenRef& SetDelay(float seconds);
    // Runs on real time (ignores the time scale).
    TweenRef& SetRealTime(bool on = true);
    TweenRef& OnComplete(std::function<void()> fn);
    TweenId Id() const { return _id; }

private:
    TweenSystem* _system;
    TweenId _id;
};

class TweenSystem {
public:
    explicit TweenSystem(const Time& time) : _time(time) {}

    // World position, all three axes.
    TweenRef Move(GameObject& target, Vec3 to, float duration);
    TweenRef MoveX(GameObject& target, float to, float duration);
    TweenRef MoveY(GameObject& target, float to, float duration);
    TweenRef MoveLocal(GameObject& target, Vec3 to, float duration);
    TweenRef MoveLocalX(GameObject& target, float to, float duration);
    TweenRef MoveLocalY(GameObject& target, float to, float duration);
    TweenRef Scale(GameObject& target, Vec3 to, float duration);
    // Any float of the target, read by get at the start and written by set every frame.
    TweenRef Value(GameObject& target, std::function<float()> get, std::function<void(float)> set, float to,
                   float duration);
    TweenRef Colour(GameObject& target, std::function<Color()> get, std::function<void(Color)> set, Color to,
                    float duration);

    void Kill(TweenId id);
    void KillAll(const GameObject& target);
    void PauseAll(const GameObject& target);
    void ResumeAll(const GameObject& target);
    bool IsTweening(const GameObject& target) const;
    bool IsAlive(TweenId id) const;
    size_t Count() const { return _tweens.size(); }

    // Advances every tween by this frame's game or real delta.
    void Advance();

private:
    friend class TweenRef;
    struct Tween {
        TweenId id;
        Ref<GameObject> target;
        const GameObject* key;
        float duration = 0, delay = 0, elapsed = 0;
        Ease ease = Ease::Linear;
        float overshoot = 1.70158f;
        bool realTime = false, paused = false, started = false, killed = false;
        std::function<void()> begin;       // reads the start value
        std::function<void(float)> apply;  // writes the value for eased progress
        std::function<void()> onComplete;
    };
    TweenRef Add(GameObject& target, float duration, std::function<void()> begin, std::function<void(float)> apply);
    Tween* Get(TweenId id);

    const Time& _time;
    std::vector<Tween> _tweens;
    TweenId _nextId = 1;
};

}  // namespace platform
