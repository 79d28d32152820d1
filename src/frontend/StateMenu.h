// StateMenu: the small menu of "State" — the sound switch ("OnSound": 0 on, 1 off) with its
// icon, and the rate button, which opens the store's app-details page of the game's own package.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class Image;
}

class StateMenu : public platform::Component {
public:
    platform::Ref<platform::Image> ImgSound;
    std::string ImgSoundOn = "btn_sound_on";
    std::string ImgSoundOff = "btn_sound_off";

    void OnButtonSoundClick();
    void OnButtonRateClick();
    void ChangeSoundImg();

    void Start() override;
};

// HomeMenu: a play button that loads "State".
class HomeMenu : public platform::Component {
public:
    void ButtonPlayClick();
};
