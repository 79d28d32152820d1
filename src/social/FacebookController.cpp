/*
 * Reports app activation through the social service, starting the SDK first where needed.
 * InitFacebook goes straight to ActiveApp or reaches it later through OnInitComplete, which looks
 * the service up again.
 */
#include "social/FacebookController.h"

#include "platform/World.h"
#include "platform/services/ISocial.h"

void FacebookController::StartUpActivation(platform::ISocial* social) {
    if (!social) return;
    if (social->IsInitialized())
        social->ActivateApp();
    else
        social->Initialize(nullptr);
}

void FacebookController::ActiveApp(platform::ISocial* social) {
    if (!social) return;
    social->ActivateApp();
    social->FetchDeferredAppLink([](const std::string&) {});
}

void FacebookController::Awake() {
    if (!Instance) Instance = this;
}

void FacebookController::InitFacebook() {
    auto* social = world().Service<platform::ISocial>();
    if (!social) return;
    if (social->IsInitialized()) return ActiveApp(social);
    platform::Ref<FacebookController> self(this);
    social->Initialize([self] {
        // Start-up may finish after the scene has gone; the Ref then turns the completion into a
        // no-op.
        if (auto* c = self.Get()) c->OnInitComplete();
    });
}

void FacebookController::OnInitComplete() { ActiveApp(world().Service<platform::ISocial>()); }
