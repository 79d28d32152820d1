/*
 * Trims the caller's list in place: [gone, active, gone] becomes [active, gone] and gives false;
 * an empty list gives true.
 */
#include "combat/ExtentionClass.h"

#include "platform/Collider2D.h"
#include "platform/GameObject.h"

bool ExtentionClass::CheckCount(std::vector<platform::Ref<platform::Collider2D>>& list) {
    while (!list.empty()) {
        auto* first = list.front().Get();
        if (first && first->gameObject().activeInHierarchy()) return false;
        list.erase(list.begin());
    }
    return true;
}
