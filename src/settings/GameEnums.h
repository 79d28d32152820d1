// GameEnums: the upper-case keys of the settings store, one constant per key.
#pragma once

// The literals are the names the store files values under, so changing one makes its getter find
// an absent key and yield the default, as if the player had never set it. Keys in other spellings,
// such as "OnSound" or "ShowAd", are not listed here.
struct GameEnums {
    static constexpr const char* MAX_LEVEL = "MAX_LEVEL";
    static constexpr const char* FIRST_TIME_PLAY = "FIRST_TIME_PLAY";
    static constexpr const char* PERCENT_SHOW_START = "PERCENT_SHOW_START";
    static constexpr const char* PERCENT_SHOW_CROSS = "PERCENT_SHOW_CROSS";
    // The one constant whose name differs from its key text.
    static constexpr const char* APP_PROMOTION = "APP_PROMOTION_DATA";
    static constexpr const char* DELAY_FULLBANNER = "DELAY_FULLBANNER";
    static constexpr const char* AD_CHILDREN = "AD_CHILDREN";
    static constexpr const char* ADMOB_BANNER = "ADMOB_BANNER";
    static constexpr const char* ADMOB_FULL_BANNER = "ADMOB_FULL_BANNER";
    static constexpr const char* ADMOB_VIDEO = "ADMOB_VIDEO";
    static constexpr const char* UNITY_ID = "UNITY_ID";
    static constexpr const char* SHOW_CROSS = "SHOW_CROSS";
    static constexpr const char* MOREGAME_URL = "MOREGAME_URL";
    static constexpr const char* MOREGAME2_URL = "MOREGAME2_URL";
};
