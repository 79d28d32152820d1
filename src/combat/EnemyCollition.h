// EnemyCollition: the front sensor of an enemy tank — a trigger ahead of the tank, turning with
// it, reporting blockers to its tank.
//
// Guarantees: reports only colliders tagged "Brick", "Border", "Water", "Stone", "Castle",
// "Player", or "Enemy" on another object than its own tank; every exit is reported. Its own
// collider is never tagged "Enemy" (a player bullet takes every "Enemy" collider for a tank).
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

class Enemy;

class EnemyCollition : public platform::Component {
public:
    platform::Ref<Enemy> enemy;

    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;
};
