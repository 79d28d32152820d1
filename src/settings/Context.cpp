/*
 * Returns the statics to their initial values, so Init runs again.
 */
#include "settings/Context.h"

void Context::ResetStatics() {
    IsInit = false;
    timeStartGame = 0;
    timeStartAds = 0;
    currentLevel = 0;
    callBackVideo = nullptr;
}
