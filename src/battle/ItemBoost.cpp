/*
 * Records a win in the item's own flag, its pictures and the controller's list, skipping any of
 * those objects that is absent.
 */
#include "battle/ItemBoost.h"

#include "battle/ManagerController.h"
#include "platform/GameObject.h"
#include "platform/ui/UI.h"

void ItemBoost::Active() {
    _won = true;
    if (auto* check = itemCheck.Get()) check->SetActive(true);
    if (auto* frame = imageFrame.Get()) frame->sprite = spriteActive;
    if (auto* battle = ManagerController::Instance.Get()) battle->ListItemBoost.push_back(idBoost);
}
