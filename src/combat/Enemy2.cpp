/*
 * Fixes the thresholds on waking, then turns by one weighted roll of 0 to 99.
 */
#include "combat/Enemy2.h"

#include "platform/Random.h"
#include "platform/World.h"

void Enemy2::Awake() { SetFixedThresholds(); }

void Enemy2::ChangeDirect() {
    Direct = WeightedDirection(world().Rng().Range(0, 100));
    Enemy::ChangeDirect();
}
