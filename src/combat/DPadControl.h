// DPadControl: the on-screen d-pad's highlight of the pressed direction.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/ProcessStatics.h"
#include "platform/Ref.h"

namespace platform {
class GameObject;
}

class DPadControl : public platform::Component {
public:
    static inline platform::Ref<DPadControl> Instance;
    static inline const bool _resetInstance = platform::ProcessStatics::Register("DPadControl::Instance", Instance);
    // Highlight images indexed by MoveDirection value (Up, Down, Left, Right).
    std::vector<platform::Ref<platform::GameObject>> Directs;
    platform::Ref<platform::GameObject> Current;

    void Awake() override;
    // Hides the current highlight and shows Directs[d].
    void Set(int d);
    // Hides the current highlight.
    void Reset();
};
