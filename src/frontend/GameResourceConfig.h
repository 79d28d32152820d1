// GameResourceConfig: resource paths of the templates the front end instantiates on demand.
#pragma once

struct GameResourceConfig {
    // The confirmation popup (a canvas of its own, drawn over the scene).
    static constexpr const char* CONFIRM_POPUP_PATH = "Popup/ConfirmPopup";
};
