// FacebookController: the game's only exchanges with the social network — start-up, the
// app-activation report, and the app-link request whose answer is ignored. No login, no posts.
//
// StartUpActivation is the once-per-run step of the start-up: report an activation when the SDK
// is already up, else start it without a completion (no report in that case). InitFacebook is
// for a control of a scene: it reports at once, or once the SDK has started.
// Assumes: main thread; the social service may be absent (nothing happens then).
#pragma once

#include "platform/Component.h"
#include "platform/ProcessStatics.h"
#include "platform/Ref.h"

namespace platform {
class ISocial;
}

class FacebookController : public platform::Component {
public:
    // The first controller created; later ones leave it unchanged.
    static inline platform::Ref<FacebookController> Instance;
    static inline const bool _resetInstance =
        platform::ProcessStatics::Register("FacebookController::Instance", Instance);

    static void StartUpActivation(platform::ISocial* social);
    // Sends the activation report, then asks for the app link and ignores the answer.
    static void ActiveApp(platform::ISocial* social);

    void InitFacebook();
    void OnInitComplete();

    void Awake() override;
};
