// ExtentionClass: the clear-way test of the enemy's front sensor list.
#pragma once

#include <vector>

#include "platform/Ref.h"

namespace platform {
class Collider2D;
}

class ExtentionClass {
public:
    // Drops leading entries whose object is gone or inactive; true when the list ends empty (the
    // way is clear). Stops at the first active entry: entries behind it are not examined.
    static bool CheckCount(std::vector<platform::Ref<platform::Collider2D>>& list);
};
