/*
 * Draws Up, Down, Left or Right, never Stand, before the base turn runs.
 */
#include "combat/Enemy1.h"

#include "platform/Random.h"
#include "platform/World.h"

void Enemy1::ChangeDirect() {
    Direct = static_cast<MoveDirection>(world().Rng().Range(0, 4));
    Enemy::ChangeDirect();
}
