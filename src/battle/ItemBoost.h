// ItemBoost: one item of the boost panel, standing for one gift kind (0..6).
//
// Guarantees: Active marks the item as won (its check shown, its frame lit) and adds its gift
// kind to the battle controller's ListItemBoost, applied when play begins.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class GameObject;
class Image;
}  // namespace platform

class ItemBoost : public platform::Component {
public:
    // The gift kind it grants (ManagerController's gift table, 0..6).
    int idBoost = 0;
    // The mark of a won item, hidden until the item is won.
    platform::Ref<platform::GameObject> itemCheck;
    platform::Ref<platform::Image> imageFrame;
    // The frame picture of a won item.
    std::string spriteActive;

    void Active();
    bool IsWon() const { return _won; }

private:
    bool _won = false;
};
