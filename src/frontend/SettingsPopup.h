// SettingsPopup: the game's settings, opened from the stage picker and from the pause popup — the
// volumes of the start tune and of the effects, fullscreen, whole-number scaling, the keys of
// play and the pad's fire and back buttons.
//
// Guarantees: every choice is stored at once (DataManager) and takes effect at once: a volume is
// heard (the effects' by a click at the new volume, the tune's on the tune under way), the
// bindings go to the world's Input, fullscreen and scaling to the DisplayControl when there is
// one (headless: only stored). Volumes move in steps of 10 between 0 and 100; the sound switch
// keeps its meaning (off silences both, whatever the volumes). A binding waits for the next key
// (or pad button) pressed; one that is taken is swapped, so no key is bound twice. Defaults puts
// back the keys and buttons (not the volumes or the display). Each change is logged
// ("Settings: ..."), so a trace shows it.
// Assumes: the popup's object holds an InputLayer and its close button is `isBack`.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/KeyBindings.h"
#include "platform/Ref.h"

namespace platform {
class Text;
class World;
}  // namespace platform

class SettingsPopup : public platform::Component {
public:
    platform::Ref<platform::Text> textMusic, textEffects, textFullscreen, textIntegerScale, textStatus;
    std::array<platform::Ref<platform::Text>, platform::kKeyActions> textKeys;
    std::array<platform::Ref<platform::Text>, platform::kPadActions> textPad;

    void Open();
    void Close();
    bool IsOpen() const;
    void ChangeMusic(int delta);
    void ChangeEffects(int delta);
    void ToggleFullscreen();
    void ToggleIntegerScale();
    // Waits for the key (or the pad button) of the action.
    void BindKey(platform::KeyAction action);
    void BindPad(platform::PadAction action);
    void Defaults();

    void OnEnable() override { Refresh(); }
    void Update() override;
    void OnDisable() override;

    // The names shown for the actions ("DRIVE UP", "FIRE", ...).
    static std::string ActionCaption(platform::KeyAction action);
    static std::string ActionCaption(platform::PadAction action);
    // Gives the world's input the stored bindings and logs the stored choices that are not the
    // defaults (one line; nothing when all are), so a second start shows what it read back.
    static void ApplyStored(platform::World& world);

private:
    void Refresh();
    void StoreBindings(const platform::KeyBindings& bindings);
    std::optional<platform::KeyAction> _waitingKey;
    std::optional<platform::PadAction> _waitingPad;
};
