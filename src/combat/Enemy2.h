// Enemy2: a weighted-turn kind (Up 11%, Right 25%, Left 25%, Down 39%). Behaves like the other
// weighted kinds; its template settings make it what it is.
#pragma once

#include "combat/Enemy.h"

class Enemy2 : public Enemy {
public:
    // Sets the fixed thresholds, overriding whatever the template gave.
    void Awake() override;
    void ChangeDirect() override;
};
