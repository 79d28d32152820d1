#include "frontend/ShowButtonEffect.h"

#include "platform/GameObject.h"
#include "platform/TweenSystem.h"
#include "platform/World.h"

void ShowButtonEffect::OnEnable() {
    auto& tweens = world().Tweens();
    // A show that interrupts the last pop starts over from nothing.
    tweens.KillAll(gameObject());
    transform().SetLocalScale({0, 0, 0});
    tweens.Scale(gameObject(), {1, 1, 1}, kDuration).SetEase(platform::Ease::OutBack, kOvershoot).SetRealTime();
}
