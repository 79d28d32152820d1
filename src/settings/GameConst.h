// GameConst: built-in values the settings fall back to — the stage cap and the ad identifiers.
// The identifiers are deployment values; these are the desktop build's own.
#pragma once

#include "settings/DeploymentConfig.h"

struct GameConst {
    // The number of stages; the level picker offers stages 1 to MAX_LEVEL.
    static constexpr int MAX_LEVEL = 100;
    // Seconds between two paced interstitials while neither the store nor the remote
    // configuration says otherwise.
    static constexpr float DELAY_FULLBANNER = 5;
    static constexpr const char* UNITY_ID = DeploymentConfig::UNITY_ID;
    static constexpr const char* ADMOB_BANNER = "ironmoor-desktop-banner";
    static constexpr const char* ABMOB_FULLBANNER = "ironmoor-desktop-interstitial";
    static constexpr const char* ADMOB_VIDEO = "ironmoor-desktop-rewarded";
};
