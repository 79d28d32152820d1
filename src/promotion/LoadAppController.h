// LoadAppController: switches a promotion object on once the game has run long enough since
// start-up, so a panel does not draw its first app before the catalogue has had a chance to
// arrive. It never switches the object off.
//
// The measure is the game clock (seconds since the application started, at the time scale)
// minus Context::timeStartGame, the moment start-up initialisation recorded.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class GameObject;
}

class LoadAppController : public platform::Component {
public:
    bool isLoadApp = false;
    float timeToShowAppPromotion = 0;
    platform::Ref<platform::GameObject> app;

    void Update() override;
};
