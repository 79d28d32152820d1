/*
 * Sets Direct from one weighted roll, then lets the base class carry on the turn.
 */
#include "combat/Enemy3.h"

#include "platform/Random.h"
#include "platform/World.h"

void Enemy3::Awake() { SetFixedThresholds(); }

void Enemy3::ChangeDirect() {
    Direct = WeightedDirection(world().Rng().Range(0, 100));
    Enemy::ChangeDirect();
}
