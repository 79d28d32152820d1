// FixCanvas: narrows a panel on very wide screens — when the screen's width divided by its
// height, in whole numbers, is 2 or more, `rect` is stretched over its parent with a 5 % margin
// on the left and on the right; otherwise it is left as it was. Applied once, when the object is
// created. The screen is the world's ScreenSize service (1280 x 720 when there is none).
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class RectTransform;
}

class FixCanvas : public platform::Component {
public:
    platform::Ref<platform::RectTransform> rect;

    // True for the screens whose panels are inset (whole-number ratio of 2 or more).
    static bool NeedsInset(int width, int height);

    void Awake() override;
};
