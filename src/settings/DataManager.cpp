// Every property is one line over the store: the key and the default are the whole contract,
// so they are written out here, one place, next to each other.
#include "settings/DataManager.h"

#include <algorithm>
#include <memory>
#include <set>

#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/ProcessStatics.h"
#include "settings/GameConst.h"
#include "settings/GameEnums.h"

// Null means that no store has been set, and Store() then uses the in-memory one. The pointer is
// not owned, so the store must outlive its use here or be replaced through SetStore.
platform::Prefs* DataManager::_store = nullptr;
const bool DataManager::_resetStore = platform::ProcessStatics::Register("DataManager::_store", _store);

namespace {
// Opened on the first call and kept for the rest of the process. It is not registered for a reset,
// so values written to it survive when _store is put back to null.
platform::Prefs& Fallback() {
    static std::unique_ptr<platform::Prefs> store = platform::Prefs::OpenInMemory();
    return *store;
}
}  // namespace

void DataManager::SetStore(platform::Prefs* store) { _store = store; }
// Chosen anew on each call, so SetStore takes effect with the next read or write. Values written
// to the fallback before that are not carried over to the new store.
platform::Prefs& DataManager::Store() { return _store ? *_store : Fallback(); }

int DataManager::GetInt(std::string_view key, int def) { return Store().GetInt(key, def); }
void DataManager::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
float DataManager::GetFloat(std::string_view key, float def) { return Store().GetFloat(key, def); }
void DataManager::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
std::string DataManager::GetString(std::string_view key, std::string_view def) { return Store().GetString(key, def); }
void DataManager::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }

int DataManager::OnSound() { return GetInt("OnSound", 0); }
void DataManager::SetOnSound(int value) { SetInt("OnSound", value); }

namespace {
// Clamps first, then rounds to the nearest ten by integer division: 74 gives 79 / 10 = 7, so 70;
// 75 gives 80; 250 is clamped to 100 and stays 100. Getters and setters both use it, so a value
// written to the store by other means still reads as a valid step.
int VolumeStep(int percent) { return (std::clamp(percent, 0, 100) + 5) / 10 * 10; }

// Indexed in step with KeyBindings::keys, so the order here decides which action a stored key
// belongs to. The array is sized by kKeyActions: a new action without a name here would leave a
// null pointer, which GetString cannot take as a key.
constexpr const char* kKeySettings[platform::kKeyActions] = {
    "KeyDriveUp", "KeyDriveDown", "KeyDriveLeft", "KeyDriveRight", "KeyFire", "KeyPause", "KeyBack"};
// The same pairing with KeyBindings::pad: entry 0 is the fire button, entry 1 the back button.
constexpr const char* kPadSettings[platform::kPadActions] = {"PadFire", "PadBack"};
}  // namespace

int DataManager::MusicVolume() { return VolumeStep(GetInt("MusicVolume", 100)); }
void DataManager::SetMusicVolume(int percent) { SetInt("MusicVolume", VolumeStep(percent)); }
int DataManager::EffectsVolume() { return VolumeStep(GetInt("EffectsVolume", 100)); }
void DataManager::SetEffectsVolume(int percent) { SetInt("EffectsVolume", VolumeStep(percent)); }

bool DataManager::Fullscreen() { return GetInt("Fullscreen", 0) != 0; }
void DataManager::SetFullscreen(bool on) { SetInt("Fullscreen", on ? 1 : 0); }
bool DataManager::IntegerScale() { return GetInt("IntegerScale", 0) != 0; }
void DataManager::SetIntegerScale(bool on) { SetInt("IntegerScale", on ? 1 : 0); }

// The window is stored as four separate integers. A missing width or height reads as 0, and that
// is how a window that was never saved is recognised.
std::optional<WindowPlacement> DataManager::Window() {
    WindowPlacement w{GetInt("WindowX", 0), GetInt("WindowY", 0), GetInt("WindowWidth", 0), GetInt("WindowHeight", 0)};
    // Only the size is tested. A position may rightly be zero or negative, for example on a
    // monitor to the left of the main one.
    if (w.width <= 0 || w.height <= 0) return std::nullopt;
    return w;
}
void DataManager::SetWindow(const WindowPlacement& w) {
    SetInt("WindowX", w.x);
    SetInt("WindowY", w.y);
    SetInt("WindowWidth", w.width);
    SetInt("WindowHeight", w.height);
}

// Starts from the default bindings and overwrites only the actions whose stored name is valid,
// then checks the combined set.
platform::KeyBindings DataManager::Bindings() {
    platform::KeyBindings b;
    // F11 and the Count marker are refused even though they may parse as keys, so such an entry
    // leaves the action at its default.
    for (size_t i = 0; i < platform::kKeyActions; ++i)
        if (auto key = platform::KeyFromName(GetString(kKeySettings[i], ""));
            key && *key != platform::Key::F11 && *key != platform::Key::Count)
            b.keys[i] = *key;
    for (size_t i = 0; i < platform::kPadActions; ++i)
        if (auto button = platform::PadButtonFromName(GetString(kPadSettings[i], ""))) b.pad[i] = *button;
    // A set drops repeats, so it is smaller than the array exactly when two actions share a key.
    // The defaults that filled gaps count too: if only KeyFire is stored, and it names the default
    // key of another action, the two clash.
    const std::set<platform::Key> keys(b.keys.begin(), b.keys.end());
    // One clash discards everything, keys and pad alike, because keeping half of a set could leave
    // an action without a control of its own.
    if (keys.size() != b.keys.size() || b.pad[0] == b.pad[1]) return {};
    return b;
}

// Writes the set as given, without the checks made in Bindings. A caller that stores a clashing
// set gets the defaults at the next read.
void DataManager::SetBindings(const platform::KeyBindings& b) {
    for (size_t i = 0; i < platform::kKeyActions; ++i) SetString(kKeySettings[i], platform::KeyName(b.keys[i]));
    for (size_t i = 0; i < platform::kPadActions; ++i) SetString(kPadSettings[i], platform::PadButtonName(b.pad[i]));
}

// Stage 1 is unlocked from the beginning. Neither the getter nor the setter limits the value to
// GameConst::MAX_LEVEL or keeps it from falling, so callers must see to both.
int DataManager::MaxLevel() { return GetInt(GameEnums::MAX_LEVEL, 1); }
void DataManager::SetMaxLevel(int value) { SetInt(GameEnums::MAX_LEVEL, value); }

// Any stored value other than 0 reads as false; the setter must keep the same inversion, writing 0
// for true.
bool DataManager::IsFirstTimePlay() { return GetInt(GameEnums::FIRST_TIME_PLAY, 0) == 0; }
void DataManager::SetIsFirstTimePlay(bool value) { SetInt(GameEnums::FIRST_TIME_PLAY, value ? 0 : 1); }

float DataManager::PercentShowStart() { return GetFloat(GameEnums::PERCENT_SHOW_START, 0); }
void DataManager::SetPercentShowStart(float value) { SetFloat(GameEnums::PERCENT_SHOW_START, value); }

float DataManager::PercentShowCross() { return GetFloat(GameEnums::PERCENT_SHOW_CROSS, 0); }
void DataManager::SetPercentShowCross(float value) { SetFloat(GameEnums::PERCENT_SHOW_CROSS, value); }

bool DataManager::ShowAdQuit() { return GetInt("ShowAdQuit", 0) == 1; }
void DataManager::SetShowAdQuit(bool value) { SetInt("ShowAdQuit", value ? 1 : 0); }

// The default stands for reminders after one, three and five days. The text is returned unparsed,
// so splitting it is the caller's work.
std::string DataManager::TimeLocalNoti() { return GetString("TimeLocalNoti", "24:72:120"); }
void DataManager::SetTimeLocalNoti(std::string_view value) { SetString("TimeLocalNoti", value); }

std::string DataManager::AppPromotionData() { return GetString(GameEnums::APP_PROMOTION, ""); }
void DataManager::SetAppPromotionData(std::string_view value) {
    SetString(GameEnums::APP_PROMOTION, value);
    // Pushes the document out at once, so a later start can rebuild the promotion list from it
    // even if this run ends abruptly.
    Store().Flush();
}

int DataManager::KeepRecordings() { return GetInt("KeepRecordings", 0); }
void DataManager::SetKeepRecordings(int value) { SetInt("KeepRecordings", value); }
int DataManager::MAX_BOOST() { return GetInt("MAX_BOOST", 2); }
void DataManager::SetMAX_BOOST(int value) { SetInt("MAX_BOOST", value); }

int DataManager::ShowAd() { return GetInt("ShowAd", 1); }
void DataManager::SetShowAd(int value) { SetInt("ShowAd", value); }

int DataManager::CheckShowAd() { return GetInt("CheckShowAd", 1); }
void DataManager::SetCheckShowAd(int value) { SetInt("CheckShowAd", value); }

// The default comes from GameConst, in seconds, and applies until a value is stored. A stored
// value is returned unchecked, zero and negative ones included.
float DataManager::DelayFullBanner() { return GetFloat(GameEnums::DELAY_FULLBANNER, GameConst::DELAY_FULLBANNER); }
void DataManager::SetDelayFullBanner(float value) { SetFloat(GameEnums::DELAY_FULLBANNER, value); }

int DataManager::AdChildren() { return GetInt(GameEnums::AD_CHILDREN, 1); }
void DataManager::SetAdChildren(int value) { SetInt(GameEnums::AD_CHILDREN, value); }

// The ad identifiers share one pattern: a stored value wins, otherwise the built-in one from
// GameConst is used. The fallback is never written back, so changing the constant reaches each
// player without a stored value.
std::string DataManager::AdmobBanner() { return GetString(GameEnums::ADMOB_BANNER, GameConst::ADMOB_BANNER); }
void DataManager::SetAdmobBanner(std::string_view value) { SetString(GameEnums::ADMOB_BANNER, value); }

std::string DataManager::AdmobFullBanner() {
    return GetString(GameEnums::ADMOB_FULL_BANNER, GameConst::ABMOB_FULLBANNER);
}
void DataManager::SetAdmobFullBanner(std::string_view value) { SetString(GameEnums::ADMOB_FULL_BANNER, value); }

std::string DataManager::AdmobVideo() { return GetString(GameEnums::ADMOB_VIDEO, GameConst::ADMOB_VIDEO); }
void DataManager::SetAdmobVideo(std::string_view value) { SetString(GameEnums::ADMOB_VIDEO, value); }

std::string DataManager::UnityID() { return GetString(GameEnums::UNITY_ID, GameConst::UNITY_ID); }
void DataManager::SetUnityID(std::string_view value) { SetString(GameEnums::UNITY_ID, value); }

int DataManager::ShowCross() { return GetInt(GameEnums::SHOW_CROSS, 0); }
void DataManager::SetShowCross(int value) { SetInt(GameEnums::SHOW_CROSS, value); }

std::string DataManager::MoreGameUrl() { return GetString(GameEnums::MOREGAME_URL, ""); }
void DataManager::SetMoreGameUrl(std::string_view value) { SetString(GameEnums::MOREGAME_URL, value); }

std::string DataManager::MoreGame2Url() { return GetString(GameEnums::MOREGAME2_URL, ""); }
void DataManager::SetMoreGame2Url(std::string_view value) { SetString(GameEnums::MOREGAME2_URL, value); }
