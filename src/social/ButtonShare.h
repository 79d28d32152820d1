// ButtonShare: hands the game's store page to the system's share action. There is no share
// action off the phone build, so the button switches its object off when it is created there.
#pragma once

#include <string>

#include "platform/Component.h"

class ButtonShare : public platform::Component {
public:
    static constexpr const char* kSubject = "Velbrand";

    // The store's app-details address for a package identifier.
    static std::string StoreAddress(const std::string& package);

    void Awake() override;
    void Start() override;
    void OnClick();
};
