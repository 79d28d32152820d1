// BuzzAnimation: an explosion effect; its animation's end returns it to the pool.
//
// Guarantees: End runs once per showing — from the animation's "end" event, or, when the art
// has no such animation (headless runs without an atlas), after FallbackTime of game time, so a
// pooled explosion never stays out for good.
#pragma once

#include <string>

#include "platform/Component.h"

class BuzzAnimation : public platform::Component {
public:
    // Seconds after which the effect ends when its animation reports nothing.
    float FallbackTime = 0.5f;

    void Awake() override;
    void OnEnable() override;
    // Returns the effect to the object pool.
    void End();
    // The animator's events; "end" ends the effect.
    void OnAnimationEvent(const std::string& name);
};
