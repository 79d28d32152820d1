// Pool: marks its scene object to live across scene loads, once per process — a second copy
// (the same scene loaded again) destroys itself when it starts.
#pragma once

#include "platform/Component.h"

class Pool : public platform::Component {
public:
    static inline bool isCreate = false;

    void Start() override;

    static void ResetStatics();
};
