// TankCollition: the player tank's contact sensor — keeps Player1's list of the obstacles
// ("Brick", "Border", "Stone", "Water", "Enemy", "Castle") the tank touches.
#pragma once

#include "platform/Component.h"

class TankCollition : public platform::Component {
public:
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;
};
