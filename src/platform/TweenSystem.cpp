/*
 * Animates properties of game objects over time. Each factory method packs its work into two
 * functions, one that reads the start value and one that applies an eased value, and Add queues
 * them; nothing moves until Advance runs. Advance charges each running tween with frame time,
 * waits out its delay, applies the value and fires the completion callback. Ending a tween only
 * marks it, and the marked entries are erased after the loop in Advance. Handles find their tween
 * by id, so their setters do nothing once it is gone.
 */
#include "platform/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace platform {

// Maps progress 0 to 0 and 1 to 1 on every curve, but the Back curves leave that range in between:
// with s = 1.7 and t = 0.5, OutBack gives 1.0875 and InBack gives -0.0875.
float Evaluate(Ease ease, float t, float s) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::InBack: return t * t * ((s + 1) * t - s);
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        // Two parabolas that meet at 0.5; t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    }
    return t;
}

TweenRef& TweenRef::SetEase(Ease ease, float overshoot) {
    if (auto* t = _system->Get(_id)) {
        t->ease = ease;
        t->overshoot = overshoot;
    }
    return *this;
}

TweenRef& TweenRef::SetDelay(float seconds) {
    if (auto* t = _system->Get(_id)) t->delay = std::max(0.0f, seconds);
    return *this;
}

TweenRef& TweenRef::SetRealTime(bool on) {
    if (auto* t = _system->Get(_id)) t->realTime = on;
    return *this;
}

TweenRef& TweenRef::OnComplete(std::function<void()> fn) {
    if (auto* t = _system->Get(_id)) t->onComplete = std::move(fn);
    return *this;
}

// The pointer is good only until the vector next grows or is erased from, so look it up again
// rather than keep it.
TweenSystem::Tween* TweenSystem::Get(TweenId id) {
    for (auto& t : _tweens)
        if (t.id == id) return &t;
    return nullptr;
}

TweenRef TweenSystem::Add(GameObject& target, float duration, std::function<void()> begin,
                          std::function<void(float)> apply) {
    Tween t;
    t.id = _nextId++;
    t.target = Ref<GameObject>(&target);
    // The address is kept for comparing only, so the calls that work on a whole target can match
    // it; whether the object still lives is asked of the Ref above.
    t.key = &target;
    t.duration = std::max(0.0f, duration);
    t.begin = std::move(begin);
    t.apply = std::move(apply);
    _tweens.push_back(std::move(t));
    return TweenRef(*this, _tweens.back().id);
}

namespace {
// Shared start/end values of a tween, filled when the tween starts.
template <class V>
struct Span {
    V from{};
    V to{};
};

// The actions of a tween of one property of the target's transform: the start value is read
// when the tween begins, and every step sets the property to the eased value.
template <class V, class Get, class Set>
std::pair<std::function<void()>, std::function<void(float)>> TransformTween(GameObject& target, V to, Get get,
                                                                            Set set) {
    // Both functions, and the copies Advance makes of them, must see the same start value, hence
    // shared ownership.
    auto s = std::make_shared<Span<V>>();
    s->to = to;
    Ref<GameObject> ref(&target);
    // Reading the start here rather than at creation lets a delayed tween set off from wherever
    // the target is by then.
    return {[s, ref, get] { s->from = get(ref->transform()); },
            [s, ref, set](float e) { set(ref->transform(), Lerp(s->from, s->to, e)); }};
}

Vec3 WithX(Vec3 p, float x) {
    p.x = x;
    return p;
}

Vec3 WithY(Vec3 p, float y) {
    p.y = y;
    return p;
}
}  // namespace

// Works in world space at each step, so the end point holds even if the parent moves meanwhile.
TweenRef TweenSystem::Move(GameObject& target, Vec3 to, float duration) {
    auto [begin, apply] = TransformTween(
        target, to, [](Transform& t) { return t.Position(); }, [](Transform& t, Vec3 v) { t.SetPosition(v); });
    return Add(target, duration, std::move(begin), std::move(apply));
}

// Re-reads the position at each step and replaces x alone, so a MoveY on the same target can run
// alongside.
TweenRef TweenSystem::MoveX(GameObject& target, float to, float duration) {
    auto [begin, apply] = TransformTween(
        target, to, [](Transform& t) { return t.Position().x; },
        [](Transform& t, float x) { t.SetPosition(WithX(t.Position(), x)); });
    return Add(target, duration, std::move(begin), std::move(apply));
}

TweenRef TweenSystem::MoveY(GameObject& target, float to, float duration) {
    auto [begin, apply] = TransformTween(
        target, to, [](Transform& t) { return t.Position().y; },
        [](Transform& t, float y) { t.SetPosition(WithY(t.Position(), y)); });
    return Add(target, duration, std::move(begin), std::move(apply));
}

// Works relative to the parent, so the target is still carried along when the parent moves.
TweenRef TweenSystem::MoveLocal(GameObject& target, Vec3 to, float duration) {
    auto [begin, apply] = TransformTween(
        target, to, [](Transform& t) { return t.LocalPosition(); },
        [](Transform& t, Vec3 v) { t.SetLocalPosition(v); });
    return Add(target, duration, std::move(begin), std::move(apply));
}

TweenRef TweenSystem::MoveLocalX(GameObject& target, float to, float duration) {
    auto [begin, apply] = TransformTween(
        target, to, [](Transform& t) { return t.LocalPosition().x; },
        [](Transform& t, float x) { t.SetLocalPosition(WithX(t.LocalPosition(), x)); });
    return Add(target, duration, std::move(begin), std::move(apply));
}

TweenRef TweenSystem::MoveLocalY(GameObject& target, float to, float duration) {
    auto [begin, apply] = TransformTween(
        target, to, [](Transform& t) { return t.LocalPosition().y; },
        [](Transform& t, float y) { t.SetLocalPosition(WithY(t.LocalPosition(), y)); });
    return Add(target, duration, std::move(begin), std::move(apply));
}

TweenRef TweenSystem::Scale(GameObject& target, Vec3 to, float duration) {
    auto [begin, apply] = TransformTween(
        target, to, [](Transform& t) { return t.LocalScale(); }, [](Transform& t, Vec3 v) { t.SetLocalScale(v); });
    return Add(target, duration, std::move(begin), std::move(apply));
}

// The target serves only as lifetime and as the key for killing and pausing; what is animated is
// whatever get and set reach. get runs once, at the start, and set at every step.
TweenRef TweenSystem::Value(GameObject& target, std::function<float()> get, std::function<void(float)> set, float to,
                            float duration) {
    auto s = std::make_shared<Span<float>>();
    s->to = to;
    return Add(
        target, duration, [s, get] { s->from = get(); }, [s, set](float e) { set(Lerp(s->from, s->to, e)); });
}

TweenRef TweenSystem::Colour(GameObject& target, std::function<Color()> get, std::function<void(Color)> set, Color to,
                             float duration) {
    auto s = std::make_shared<Span<Color>>();
    s->to = to;
    return Add(
        target, duration, [s, get] { s->from = get(); }, [s, set](float e) { set(Lerp(s->from, s->to, e)); });
}

// Only marks the entry, because a callback may call this while Advance is walking the vector by
// index. The property stays at its last value.
void TweenSystem::Kill(TweenId id) {
    if (auto* t = Get(id)) t->killed = true;
}

void TweenSystem::KillAll(const GameObject& target) {
    for (auto& t : _tweens)
        if (t.key == &target) t.killed = true;
}

// A paused tween gathers no elapsed time, so its delay stands still too. Tweens added to the
// target later are not paused.
void TweenSystem::PauseAll(const GameObject& target) {
    for (auto& t : _tweens)
        if (t.key == &target) t.paused = true;
}

void TweenSystem::ResumeAll(const GameObject& target) {
    for (auto& t : _tweens)
        if (t.key == &target) t.paused = false;
}

// Tweens that are paused or still waiting out their delay count as well.
bool TweenSystem::IsTweening(const GameObject& target) const {
    for (auto& t : _tweens)
        if (t.key == &target && !t.killed && t.target) return true;
    return false;
}

bool TweenSystem::IsAlive(TweenId id) const {
    for (auto& t : _tweens)
        if (t.id == id) return !t.killed && t.target;
    return false;
}

void TweenSystem::Advance() {
    // The count is taken once, so tweens added by callbacks wait for the next Advance.
    size_t count = _tweens.size();
    for (size_t i = 0; i < count && i < _tweens.size(); ++i) {
        if (_tweens[i].killed || _tweens[i].paused) continue;
        // With the target gone, the tween is dropped without running apply or onComplete.
        if (!_tweens[i].target) {
            _tweens[i].killed = true;
            continue;
        }
        Tween& t = _tweens[i];
        t.elapsed += t.realTime ? _time.unscaledDeltaTime : _time.deltaTime;
        // Elapsed time includes the delay, and time beyond it is not lost: delay 0.5, duration 1
        // and elapsed 0.75 give progress 0.25.
        if (t.elapsed < t.delay) continue;
        if (!t.started) {
            t.started = true;
            t.begin();
        }
        // A zero duration would divide by zero; instead the tween begins and finishes in the same
        // step.
        float progress = t.duration <= 0 ? 1.0f : (t.elapsed - t.delay) / t.duration;
        bool done = progress >= 1.0f;
        // Copy out: apply and onComplete may add tweens, which moves the vector.
        auto apply = t.apply;
        float ease = done ? 1.0f : Evaluate(t.ease, progress, t.overshoot);
        // Marked before the callbacks run, so inside onComplete this tween no longer counts in
        // IsTweening or IsAlive.
        if (done) t.killed = true;
        // Taken before apply, since t may dangle afterwards. A kill from inside the last apply
        // therefore no longer stops onComplete.
        auto onComplete = done ? t.onComplete : nullptr;
        apply(ease);
        if (onComplete) onComplete();
    }
    // Erasing waits until here because doing it inside the loop would shift entries under the
    // index.
    std::erase_if(_tweens, [](const Tween& t) { return t.killed; });
}

}  // namespace platform
