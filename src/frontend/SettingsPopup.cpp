/*
 * Turns the popup's button presses into stored settings and live changes, then redraws the labels
 * from what is now in force. Rebinding spans several frames: BindKey or BindPad records the
 * waiting action and starts a capture in Input, Update polls for the result, and OnDisable
 * abandons it. At most one of the two waiting actions is set at a time. Refresh leaves the status
 * line alone while one is, so the prompt survives other changes made meanwhile.
 */
#include "frontend/SettingsPopup.h"

#include <algorithm>

#include "frontend/SoundController.h"
#include "platform/DisplayControl.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/UI.h"
#include "settings/DataManager.h"

using platform::KeyAction;
using platform::KeyBindings;
using platform::PadAction;

namespace {
// A label that is not wired up or no longer exists is skipped, so Refresh can run on a popup that
// lacks some of them.
void SetText(const platform::Ref<platform::Text>& ref, const std::string& text) {
    if (auto* t = ref.Get()) t->text = text;
}
std::string OnOff(bool on) { return on ? "ON" : "OFF"; }
std::string Percent(int p) { return std::to_string(p) + "%"; }
}  // namespace

std::string SettingsPopup::ActionCaption(KeyAction action) {
    switch (action) {
        case KeyAction::DriveUp: return "DRIVE UP";
        case KeyAction::DriveDown: return "DRIVE DOWN";
        case KeyAction::DriveLeft: return "DRIVE LEFT";
        case KeyAction::DriveRight: return "DRIVE RIGHT";
        case KeyAction::Fire: return "FIRE";
        case KeyAction::Pause: return "PAUSE";
        case KeyAction::Back: return "BACK";
        case KeyAction::Count: break;
    }
    return {};
}

// Whatever is not Fire is captioned as Back, which holds while those are the two pad actions.
std::string SettingsPopup::ActionCaption(PadAction action) {
    return action == PadAction::Fire ? "PAD FIRE" : "PAD BACK";
}

// The bindings reach the input even when they equal the defaults; the comparisons after that serve
// the log line alone. Volumes and display choices are reported here, not applied.
void SettingsPopup::ApplyStored(platform::World& world) {
    const KeyBindings bindings = DataManager::Bindings();
    world.InputState().SetBindings(bindings);
    std::string changed;
    // Puts a separator before every entry but the first, giving for example "music 80%,
    // fullscreen".
    auto note = [&](const std::string& what) { changed += (changed.empty() ? "" : ", ") + what; };
    if (DataManager::MusicVolume() != 100) note("music " + Percent(DataManager::MusicVolume()));
    if (DataManager::EffectsVolume() != 100) note("effects " + Percent(DataManager::EffectsVolume()));
    if (DataManager::Fullscreen()) note("fullscreen");
    if (DataManager::IntegerScale()) note("whole-number scaling");
    // A default-constructed KeyBindings is the reference for "unchanged", the same value that
    // Defaults stores.
    const KeyBindings defaults;
    for (size_t i = 0; i < platform::kKeyActions; ++i)
        if (bindings.keys[i] != defaults.keys[i])
            note(ActionCaption(static_cast<KeyAction>(i)) + " " + KeyBindings::DisplayName(bindings.keys[i]));
    for (size_t i = 0; i < platform::kPadActions; ++i)
        if (bindings.pad[i] != defaults.pad[i])
            note(ActionCaption(static_cast<PadAction>(i)) + " " + KeyBindings::DisplayName(bindings.pad[i]));
    if (!changed.empty()) platform::LogInfo("Settings: read " + changed);
}

// The labels are filled by OnEnable, which calls Refresh when the object becomes active.
void SettingsPopup::Open() {
    gameObject().SetActive(true);
    platform::LogInfo("Settings: open");
}

// Deactivating the object also ends a pending rebinding, through OnDisable.
void SettingsPopup::Close() {
    gameObject().SetActive(false);
    platform::LogInfo("Settings: closed");
}

// Asks about the whole hierarchy, so a popup under an inactive parent counts as closed.
bool SettingsPopup::IsOpen() const { return gameObject().activeInHierarchy(); }

// The sum is handed to the setter without a range check here, and the volume is read back for the
// log, so the line shows what was stored rather than what was asked for.
void SettingsPopup::ChangeMusic(int delta) {
    DataManager::SetMusicVolume(DataManager::MusicVolume() + delta);
    platform::LogInfo("Settings: music " + Percent(DataManager::MusicVolume()));
    // Without a live controller the volume is just stored. Otherwise a tune under way is adjusted
    // without restarting; an idle one is started as a sample, unless the sound switch is off, when
    // PlayStartSound does nothing.
    if (auto* sound = SoundController::Intance.Get()) {
        sound->ApplyVolumes();
        // Heard at once: the tune plays from its start while nothing else of it does.
        if (auto* tune = sound->AudioStartGame.Get(); tune && !tune->IsPlaying()) sound->PlayStartSound();
    }
    Refresh();
}

// The volume must be stored before the click is played, because the sound controller reads it as
// the effect starts.
void SettingsPopup::ChangeEffects(int delta) {
    DataManager::SetEffectsVolume(DataManager::EffectsVolume() + delta);
    platform::LogInfo("Settings: effects " + Percent(DataManager::EffectsVolume()));
    SoundController::PlayEffect(SoundEffect::Button);
    Refresh();
}

void SettingsPopup::ToggleFullscreen() {
    auto* display = world().Service<platform::DisplayControl>();
    // Flips the state the display reports, not the stored one, which may lag behind it. If the
    // window is fullscreen while the setting says off, the press turns fullscreen off.
    const bool on = !(display ? display->IsFullscreen() : DataManager::Fullscreen());
    DataManager::SetFullscreen(on);
    if (display) display->SetFullscreen(on);
    platform::LogInfo("Settings: fullscreen " + OnOff(on));
    Refresh();
}

void SettingsPopup::ToggleIntegerScale() {
    // Here the stored choice is the one flipped, and the display merely receives the result.
    const bool on = !DataManager::IntegerScale();
    DataManager::SetIntegerScale(on);
    if (auto* display = world().Service<platform::DisplayControl>()) display->SetIntegerScale(on);
    platform::LogInfo("Settings: whole-number scaling " + OnOff(on));
    Refresh();
}

// Clears a pending pad request first, so a single prompt is in force and Update handles one kind
// of input. The prompt is written directly because Refresh does not touch the status line during a
// wait.
void SettingsPopup::BindKey(KeyAction action) {
    _waitingPad.reset();
    _waitingKey = action;
    world().InputState().CaptureKey();
    SetText(textStatus, "PRESS A KEY FOR " + ActionCaption(action));
}

void SettingsPopup::BindPad(PadAction action) {
    _waitingKey.reset();
    _waitingPad = action;
    world().InputState().CapturePadButton();
    SetText(textStatus, "PRESS A PAD BUTTON FOR " + ActionCaption(action));
}

// Updates both copies together: the stored one for the next start and the input's for play now.
// Update edits the input's copy, so letting them drift apart would store stale keys.
void SettingsPopup::StoreBindings(const KeyBindings& bindings) {
    DataManager::SetBindings(bindings);
    world().InputState().SetBindings(bindings);
}

// A rebinding under way is not cancelled; the captured key is then applied on top of the defaults.
void SettingsPopup::Defaults() {
    StoreBindings(KeyBindings());
    platform::LogInfo("Settings: default keys");
    Refresh();
}

void SettingsPopup::Update() {
    platform::Input& input = world().InputState();
    if (_waitingKey) {
        if (auto key = input.TakeCapturedKey()) {
            KeyBindings b = input.Bindings();
            // Ends the wait before Refresh runs; otherwise the status line would keep showing the
            // prompt.
            const KeyAction action = *std::exchange(_waitingKey, std::nullopt);
            // F11 is refused and the wait ends with the bindings untouched, so the player has to
            // choose the action again to try another key.
            if (key == platform::Key::F11) {
                platform::LogInfo("Settings: F11 stays the fullscreen key");
            } else {
                // Bind returns the action that held the key before, if there was one. Since b is
                // already changed, KeyOf gives that action's new key: taking PAUSE's key for FIRE
                // logs that PAUSE takes FIRE's old one.
                auto swapped = b.Bind(action, *key);
                StoreBindings(b);
                std::string line = "Settings: " + ActionCaption(action) + " " + KeyBindings::DisplayName(*key);
                if (swapped)
                    line +=
                        " (" + ActionCaption(*swapped) + " takes " + KeyBindings::DisplayName(b.KeyOf(*swapped)) + ")";
                platform::LogInfo(line);
            }
            Refresh();
        }
    }
    // The same steps for a pad button, with no button held back as F11 is among the keys.
    if (_waitingPad) {
        if (auto button = input.TakeCapturedPadButton()) {
            KeyBindings b = input.Bindings();
            const PadAction action = *std::exchange(_waitingPad, std::nullopt);
            auto swapped = b.BindPad(action, *button);
            StoreBindings(b);
            std::string line = "Settings: " + ActionCaption(action) + " " + KeyBindings::DisplayName(*button);
            if (swapped)
                line += " (" + ActionCaption(*swapped) + " takes " + KeyBindings::DisplayName(b.PadButtonOf(*swapped)) +
                        ")";
            platform::LogInfo(line);
            Refresh();
        }
    }
}

// Covers every way the popup can become inactive, not just Close. The capture is cancelled only if
// this popup has one pending, and clearing both actions lets the next opening write a normal
// status line.
void SettingsPopup::OnDisable() {
    if (_waitingKey || _waitingPad) world().InputState().CancelCapture();
    _waitingKey.reset();
    _waitingPad.reset();
}

void SettingsPopup::Refresh() {
    SetText(textMusic, Percent(DataManager::MusicVolume()));
    SetText(textEffects, Percent(DataManager::EffectsVolume()));
    auto* display = world().Service<platform::DisplayControl>();
    // Shows the display's real state when there is one, so a switch made outside this popup
    // appears at the next redraw.
    SetText(textFullscreen, OnOff(display ? display->IsFullscreen() : DataManager::Fullscreen()));
    SetText(textIntegerScale, OnOff(DataManager::IntegerScale()));
    const KeyBindings& b = world().InputState().Bindings();
    for (size_t i = 0; i < platform::kKeyActions; ++i) SetText(textKeys[i], KeyBindings::DisplayName(b.keys[i]));
    for (size_t i = 0; i < platform::kPadActions; ++i) SetText(textPad[i], KeyBindings::DisplayName(b.pad[i]));
    if (!_waitingKey && !_waitingPad)
        SetText(textStatus, DataManager::OnSound() != 0 ? "SOUND IS OFF: THE SOUND SWITCH SILENCES BOTH" : "");
}
