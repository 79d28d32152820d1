// DataManager: the game's settings, each a static property over one key of the preference store.
//
// Guarantees: nothing is cached — every getter reads the store with its default (an absent key,
// or one holding another type, yields the default and writes nothing), every setter writes at
// once; only AppPromotionData also flushes. Without a store set (a tool, an early test) the
// properties read and write a private in-memory store, so no caller ever has to check.
// Assumes: main thread only.
#pragma once

#include <string>
#include <string_view>

namespace platform {
class Prefs;
}

class DataManager {
public:
    // The store every property reads and writes (not owned).
    static void SetStore(platform::Prefs* store);
    static platform::Prefs& Store();

    // Keys other parts of the game keep directly in the same store ("State", "Save", ...).
    static int GetInt(std::string_view key, int def = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float def = 0);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static void SetString(std::string_view key, std::string_view value);

    // The sound switch ("OnSound"): 0 (or nothing) is sound on, anything else is off.
    static int OnSound();
    static void SetOnSound(int value);
    // Highest unlocked stage.
    static int MaxLevel();
    static void SetMaxLevel(int value);
    // Stored inverted: 0 (or nothing) means true.
    static bool IsFirstTimePlay();
    static void SetIsFirstTimePlay(bool value);
    static float PercentShowStart();
    static void SetPercentShowStart(float value);
    static float PercentShowCross();
    static void SetPercentShowCross(float value);
    // True only for a stored 1.
    static bool ShowAdQuit();
    static void SetShowAdQuit(bool value);
    // Reminder delays in hours, joined by ":".
    static std::string TimeLocalNoti();
    static void SetTimeLocalNoti(std::string_view value);
    // The promotion list as JSON text; flushed to disk when written.
    static std::string AppPromotionData();
    static void SetAppPromotionData(std::string_view value);
    // Record every run into the data folder's "recordings", keeping the newest N (0: off).
    static int KeepRecordings();
    static void SetKeepRecordings(int value);
    static int MAX_BOOST();
    static void SetMAX_BOOST(int value);
    static int ShowAd();
    static void SetShowAd(int value);
    static int CheckShowAd();
    static void SetCheckShowAd(int value);
    static float DelayFullBanner();
    static void SetDelayFullBanner(float value);
    static int AdChildren();
    static void SetAdChildren(int value);
    static std::string AdmobBanner();
    static void SetAdmobBanner(std::string_view value);
    static std::string AdmobFullBanner();
    static void SetAdmobFullBanner(std::string_view value);
    static std::string AdmobVideo();
    static void SetAdmobVideo(std::string_view value);
    static std::string UnityID();
    static void SetUnityID(std::string_view value);
    static int ShowCross();
    static void SetShowCross(int value);
    // Addresses of the maker's two more-games lists (XML list of two, JSON list of three):
    // deployment values, empty unless set, and then the lists show nothing.
    static std::string MoreGameUrl();
    static void SetMoreGameUrl(std::string_view value);
    static std::string MoreGame2Url();
    static void SetMoreGame2Url(std::string_view value);

private:
    // Forgotten at a reset of the statics (the in-memory fallback is used until SetStore is
    // called again).
    static platform::Prefs* _store;
    static const bool _resetStore;
};
