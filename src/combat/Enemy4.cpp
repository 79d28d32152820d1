/*
 * Replaces Direct by a weighted roll before the base turn, with thresholds fixed in Awake.
 */
#include "combat/Enemy4.h"

#include "platform/Random.h"
#include "platform/World.h"

void Enemy4::Awake() { SetFixedThresholds(); }

void Enemy4::ChangeDirect() {
    Direct = WeightedDirection(world().Rng().Range(0, 100));
    Enemy::ChangeDirect();
}
