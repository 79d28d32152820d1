// ItemLevel: one stage button of the picker — its number, lock and "highest unlocked" marker,
// and the stage's record: its stars (three, the earned ones gold) and its best score.
//
// Guarantees: a locked stage (CurrentLevel < Level) shows the lock and its button does not
// react; LevelClick checks the lock again, so a call that bypasses the button changes nothing.
// A locked stage still takes the focus, and a tap or a key on it shakes it briefly (on real
// time). The highest unlocked stage is the picker's first focus.
// Assumes: the scene builder sets the fields; the sound controller may be absent.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace platform

class ItemLevel : public platform::Component {
public:
    // Stage number shown by this button.
    int Level = 1;
    // Highest unlocked stage.
    int CurrentLevel = 1;
    platform::Ref<platform::Text> TxtLevel;
    platform::Ref<platform::Image> imageLevel;
    platform::Ref<platform::GameObject> objectLock;
    platform::Ref<platform::GameObject> objectCurrentLevel;
    platform::Ref<platform::Button> buttonLevel;
    // The record (settings/StageRecords.h); empty for a stage never won.
    platform::Ref<platform::Text> TxtStars;
    platform::Ref<platform::Text> TxtBest;
    std::string spriteLock = "level_locked";
    std::string spriteUnlock = "level_unlocked";

    // Wires buttonLevel to LevelClick.
    void Start() override;
    void SetLevel(int level, int currentLevel);
    // The stars text of a record: three stars, the earned ones gold; empty for none.
    static std::string StarsText(int stars);
    // Opens "GameScene" on this stage when it is unlocked.
    void LevelClick();
    // The refusal of a locked stage: a short sideways shake.
    void Shake();
    static constexpr float kShakeSeconds = 0.35f;
    static constexpr float kShakePixels = 12;
};
