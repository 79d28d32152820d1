// ButtonSoundController: a sound on/off toggle that shows one of two panels.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class Button;
class GameObject;
}  // namespace platform

class ButtonSoundController : public platform::Component {
public:
    platform::Ref<platform::Button> buttonSound;
    platform::Ref<platform::GameObject> panelOn;
    platform::Ref<platform::GameObject> panelOff;

    void Start() override;
    void OnClickChangeSound();
};
