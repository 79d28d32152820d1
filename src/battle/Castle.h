// Castle: the base the player defends; a hit shows it destroyed and loses the battle.
#pragma once

#include <string>

#include "platform/Component.h"

class Castle : public platform::Component {
public:
    // The sprite of the destroyed castle.
    std::string ImgDie = "castle_dead";

    // Shows the destroyed castle, then the battle controller's GameOver.
    void Gameover();
};
