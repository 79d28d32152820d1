/*
 * Current remembers the lit image, so the next Set or Reset knows which one to hide.
 */
#include "combat/DPadControl.h"

#include "platform/GameObject.h"

void DPadControl::Awake() { Instance = this; }

void DPadControl::Set(int d) {
    if (auto* shown = Current.Get()) shown->SetActive(false);
    // An index outside Directs, such as -1, leaves nothing lit.
    Current = (d >= 0 && d < static_cast<int>(Directs.size())) ? Directs[d] : nullptr;
    if (auto* shown = Current.Get()) shown->SetActive(true);
}

void DPadControl::Reset() {
    if (auto* shown = Current.Get()) shown->SetActive(false);
}
