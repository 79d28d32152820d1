// The settings popup of both scenes (frontend/SettingsPopup.h), built hidden over the canvas.
#pragma once

#include "scenes/UiBuild.h"

class SettingsPopup;

namespace scenes {

// Builds the popup as the canvas's last child so that it lies over everything built before it.
SettingsPopup* BuildSettingsPopup(World& world, Transform& canvas);

}  // namespace scenes
