// InitTank: the spawn-in star; lives 1 s of game time under the map, then goes back to the pool.
#pragma once

#include "platform/Component.h"

class InitTank : public platform::Component {
public:
    void Start() override;
    void OnEnable() override;
    // Returns the effect to the object pool.
    void Hide();
};
