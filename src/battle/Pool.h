// Pool: marks its scene object to live across scene loads, once per process — a second copy
// (the same scene loaded again) destroys itself when it starts.
#pragma once

#include "platform/Component.h"
#include "platform/ProcessStatics.h"

class Pool : public platform::Component {
public:
    static inline bool isCreate = false;
    static inline const bool _resetIsCreate = platform::ProcessStatics::Register("Pool::isCreate", isCreate);

    void Start() override;
};
