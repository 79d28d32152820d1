// ShowButtonEffect: makes its element pop in each time it becomes active — the scale jumps to 0
// and grows to 1 over 0.3 s with an out-back ease of overshoot 2 (past full size, then back).
// Runs on real time, so an element shown while the game is paused pops in all the same.
#pragma once

#include "platform/Component.h"

class ShowButtonEffect : public platform::Component {
public:
    static constexpr float kDuration = 0.3f;
    static constexpr float kOvershoot = 2.0f;

    void OnEnable() override;
};
