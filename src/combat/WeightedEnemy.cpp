/*
 * Rolls the new Direct by weight before handing over to Enemy::ChangeDirect.
 */
#include "combat/WeightedEnemy.h"

#include "platform/Random.h"
#include "platform/World.h"

void WeightedEnemy::Awake() { SetFixedThresholds(); }

void WeightedEnemy::ChangeDirect() {
    Direct = WeightedDirection(world().Rng().Range(0, 100));
    Enemy::ChangeDirect();
}
