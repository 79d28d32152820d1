// The confirmation popup's template ("Popup/ConfirmPopup").
#pragma once

namespace platform {
class World;
}

namespace scenes {

// Registers the template that ConfirmPopup::Init instantiates.
void RegisterConfirmPopupTemplate(platform::World& world);

}  // namespace scenes
