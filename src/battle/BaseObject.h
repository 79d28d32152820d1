// BaseObject: lets an animation event hide its object.
#pragma once

#include "platform/Component.h"

class BaseObject : public platform::Component {
public:
    // Hides the object.
    void Disable();
};
