/*
 * Compares the game clock with the recorded start each frame until a one-way flag ends the checks.
 */
#include "promotion/LoadAppController.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "settings/Context.h"

void LoadAppController::Update() {
    if (isLoadApp) return;
    if (time().time - Context::timeStartGame > timeToShowAppPromotion) {
        isLoadApp = true;
        if (auto* o = app.Get()) o->SetActive(true);
    }
}
