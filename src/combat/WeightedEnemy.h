// WeightedEnemy: the kinds that turn by a weighted roll (Up 11%, Right 25%, Left 25%, Down 39%)
// with fixed thresholds. Enemy2, Enemy3 and Enemy4 are this one body under the names the
// templates and the tests use; speed, fire pace, shells, points and armour come from each kind's
// template (scenes/EnemyTemplates.cpp); a gift carrier named "Enemy4" takes four hits
// (Enemy::InitEnemy).
#pragma once

#include "combat/Enemy.h"

class WeightedEnemy : public Enemy {
public:
    // Sets the fixed thresholds, overriding whatever the template gave.
    void Awake() override;
    void ChangeDirect() override;
};

class Enemy2 final : public WeightedEnemy {};
class Enemy3 final : public WeightedEnemy {};
class Enemy4 final : public WeightedEnemy {};
