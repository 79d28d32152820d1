// PlaySoundOnClick: plays the click sound whenever the button on its object is pressed.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class Button;
}

class PlaySoundOnClick : public platform::Component {
public:
    platform::Ref<platform::Button> button;

    void Start() override;
    void OnClickButton();
};
