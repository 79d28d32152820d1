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

#include <optional>

#include "platform/KeyBindings.h"

namespace platform {
class Prefs;
}

// The window's place and size on the desktop, as it was left.
struct WindowPlacement {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowPlacement&) const = default;
};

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
    // Volumes of the start tune and of the effects in percent, 0 to 100 in steps of 10 (100 when
    // nothing is stored; a stored value is clamped and rounded to its step). The sound switch
    // still silences both.
    static int MusicVolume();
    static void SetMusicVolume(int percent);
    static int EffectsVolume();
    static void SetEffectsVolume(int percent);
    // The window's display choices (stored 0 or 1, nothing: off).
    static bool Fullscreen();
    static void SetFullscreen(bool on);
    static bool IntegerScale();
    static void SetIntegerScale(bool on);
    // The window as it was left; none until a window has been closed once.
    static std::optional<WindowPlacement> Window();
    static void SetWindow(const WindowPlacement& window);
    // The keys of play and the pad's buttons, one key name a setting ("KeyFire" = "Space"); a
    // missing or unknown name is that action's default, and a stored set that binds one key
    // twice reads as the defaults.
    static platform::KeyBindings Bindings();
    static void SetBindings(const platform::KeyBindings& bindings);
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
