/*
 * Gives the gift its kind and sprite, maps a draw to a kind, and hides the object when its timer
 * runs out.
 */
#include "battle/Gift.h"

#include "battle/ManagerController.h"
#include "platform/GameObject.h"
#include "platform/render/SpriteRenderer.h"

void Gift::SetType(int type) {
    IdGift = type;
    auto* battle = ManagerController::Instance.Get();
    // IdGift is already set at this point; only the picture stays as it was.
    if (!battle || type < 0 || type >= static_cast<int>(battle->ImgsGift.size())) return;
    if (auto* renderer = gameObject().GetComponent<platform::SpriteRenderer>())
        renderer->SetSprite(battle->ImgsGift[type]);
}

int Gift::KindForDraw(int d) {
    // The bounds are cumulative: 69 gives Life, 70 gives Star, 580 gives Freeze, and 581 upwards
    // keeps this starting value.
    GiftKind kind = GiftKind::DestroyAll;
    if (d < 70)
        kind = GiftKind::Life;
    else if (d < 175)
        kind = GiftKind::Star;
    else if (d < 294)
        kind = GiftKind::Fortify;
    else if (d < 343)
        kind = GiftKind::Gun;
    else if (d < 462)
        kind = GiftKind::Shield;
    else if (d <= 580)
        kind = GiftKind::Freeze;
    return static_cast<int>(kind);
}

void Gift::UnActive() { gameObject().SetActive(false); }

void Gift::OnEnable() {
    CancelInvoke("UnActive");
    Invoke("UnActive", kLifetime, [this] { UnActive(); });
}
