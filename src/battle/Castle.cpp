/*
 * Swaps the sprite before looking for the battle controller, so the picture changes even when
 * there is no battle.
 */
#include "battle/Castle.h"

#include "battle/ManagerController.h"
#include "platform/GameObject.h"
#include "platform/render/SpriteRenderer.h"

void Castle::Gameover() {
    if (auto* renderer = gameObject().GetComponent<platform::SpriteRenderer>()) renderer->SetSprite(ImgDie);
    if (auto* battle = ManagerController::Instance.Get()) battle->GameOver();
}
