// DeploymentConfig: the values a maker sets per shipped build, in one place — the ad unit
// identifiers the remote fetch falls back to (deliberately distinct from the settings' own
// defaults in GameConst, so a store that holds them shows that the fetch ran and found nothing),
// the Unity Ads game identifier, and the store's web host for app-details pages.
#pragma once

struct DeploymentConfig {
    static constexpr const char* FETCH_FALLBACK_ADMOB_BANNER = "ironmoor-fallback-banner";
    static constexpr const char* FETCH_FALLBACK_ADMOB_FULL_BANNER = "ironmoor-fallback-interstitial";
    static constexpr const char* FETCH_FALLBACK_ADMOB_VIDEO = "ironmoor-fallback-rewarded";
    static constexpr const char* UNITY_ID = "ironmoor-desktop-unity";
    // App-details pages are this host, then "/store/apps/details?id=" and a package identifier.
    static constexpr const char* STORE_WEB_HOST = "https://play.google.com";
};
