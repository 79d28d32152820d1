// AutoDestroy: destroys its object DelTime seconds of game time after it became active, or when
// it is disabled before that — exactly once.
#pragma once

#include "platform/Component.h"

class AutoDestroy : public platform::Component {
public:
    float DelTime = 1;
    double _temp_del = 0;
    bool isDestroy = false;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
};
