// Enemy1: the kind that turns uniformly at random (each of the four ways 1/4).
#pragma once

#include "combat/Enemy.h"

class Enemy1 : public Enemy {
public:
    void ChangeDirect() override;
};
