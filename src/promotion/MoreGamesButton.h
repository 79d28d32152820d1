// MoreGamesButton: keeps the "More games" control hidden while no address of the three-picture
// list is set (the address is a setting, empty unless the maker deploys one), so the player is
// never offered a panel that can only stay empty. The address may arrive with the remote
// configuration while the picker is up; the control then comes on.
// Assumes: sits on an object that stays active (not on the control itself).
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class GameObject;
}

class MoreGamesButton : public platform::Component {
public:
    platform::Ref<platform::GameObject> button;

    void Awake() override { Update(); }
    void Update() override;
};
