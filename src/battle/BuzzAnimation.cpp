/*
 * Leads both the animator's "end" event and a timer into End, which despawns the object.
 */
#include "battle/BuzzAnimation.h"

#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/World.h"
#include "platform/render/Animator.h"

void BuzzAnimation::Awake() {
    if (auto* animator = gameObject().GetComponent<platform::Animator>())
        animator->onEvent = [this](const std::string& name) { OnAnimationEvent(name); };
}

void BuzzAnimation::OnEnable() {
    CancelInvoke("End");
    Invoke("End", FallbackTime, [this] { End(); });
}

void BuzzAnimation::OnAnimationEvent(const std::string& name) {
    if (name == "end") End();
}

void BuzzAnimation::End() {
    // Cancelling the timer here keeps it from despawning the object again after the animation has
    // already ended it.
    CancelInvoke("End");
    world().ObjectPool().Despawn(&gameObject());
}
