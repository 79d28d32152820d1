// PlayerTank: the player's tank as the battle sees it. The tank itself (combat/Player) sits in a
// folder above this one, so the controller starts, disarms and revives it through this base:
// the state it sets at level start and at the outcome, and the three actions it asks for.
//
// Guarantees: nothing beyond a plain component; the defaults are the tank's own.
#pragma once

#include "platform/Component.h"

class PlayerTank : public platform::Component {
public:
    bool CanAttack = true;
    bool HasGun = false;
    int Life = 3;
    int Level = 1;

    // Plays the state "Tank1-<Level>".
    virtual void ChangeAnimation() = 0;
    // Applies the effect of a gift of kind id (the boost panel's wins at the start of play).
    virtual void ActiveGift(int id) = 0;
    // Back at the start point with a 5 s shield.
    virtual void RevivalPlayer() = 0;
};
