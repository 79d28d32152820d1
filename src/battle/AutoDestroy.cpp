/*
 * Uses isDestroy as a latch: the deadline in Update and the early exit in OnDisable both set it
 * before calling Destroy, so the later one does nothing.
 */
#include "battle/AutoDestroy.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/World.h"

void AutoDestroy::OnEnable() {
    isDestroy = false;
    _temp_del = time().time + DelTime;
}

void AutoDestroy::Update() {
    if (isDestroy || time().time <= _temp_del) return;
    isDestroy = true;
    world().Destroy(&gameObject());
}

void AutoDestroy::OnDisable() {
    if (isDestroy) return;
    isDestroy = true;
    world().Destroy(&gameObject());
}
