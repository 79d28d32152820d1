/*
 * Turns a press of the object's button into a share request carrying the game's store page. Awake
 * decides whether the object stays active, Start attaches the press handler, and OnClick reads the
 * package identifier only when pressed.
 */
#include "social/ButtonShare.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/services/IOsBridge.h"
#include "platform/ui/UI.h"
#include "settings/DeploymentConfig.h"

std::string ButtonShare::StoreAddress(const std::string& package) {
    return std::string(DeploymentConfig::STORE_WEB_HOST) + "/store/apps/details?id=" + package;
}

void ButtonShare::Awake() {
    auto* os = world().Service<platform::IOsBridge>();
    if (!os || !os->IsAndroid()) gameObject().SetActive(false);
}

void ButtonShare::Start() {
    auto* button = gameObject().GetComponent<platform::Button>();
    if (!button) return;
    platform::Ref<ButtonShare> self(this);
    button->AddListener([self] {
        // The Ref yields null once the component is gone, so a late press does nothing.
        if (auto* s = self.Get()) s->OnClick();
    });
}

void ButtonShare::OnClick() {
    if (auto* os = world().Service<platform::IOsBridge>()) os->Share(kSubject, StoreAddress(os->PackageIdentifier()));
}
