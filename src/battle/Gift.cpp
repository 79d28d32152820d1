#include "battle/Gift.h"

#include "battle/ManagerController.h"
#include "platform/GameObject.h"
#include "platform/render/SpriteRenderer.h"

void Gift::SetType(int type) {
    IdGift = type;
    auto* battle = ManagerController::Instance.Get();
    if (!battle || type < 0 || type >= static_cast<int>(battle->ImgsGift.size())) return;
    if (auto* renderer = gameObject().GetComponent<platform::SpriteRenderer>())
        renderer->SetSprite(battle->ImgsGift[type]);
}

int Gift::KindForDraw(int d) {
    if (d < 70) return 0;
    if (d < 175) return 1;
    if (d < 294) return 2;
    if (d < 343) return 3;
    if (d < 462) return 4;
    if (d <= 580) return 5;
    return 6;
}

void Gift::UnActive() { gameObject().SetActive(false); }

void Gift::OnEnable() {
    CancelInvoke("UnActive");
    Invoke("UnActive", kLifetime, [this] { UnActive(); });
}
