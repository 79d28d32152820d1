// One stage button. Locking is shown three ways (the lock overlay, the face sprite, the button
// not interactable) and checked once more on the tap itself.
#include "frontend/ItemLevel.h"

#include <string>

#include "frontend/SoundController.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/UI.h"
#include "settings/Context.h"
#include "settings/DataManager.h"

void ItemLevel::Start() {
    if (auto* button = buttonLevel.Get()) {
        platform::Ref<ItemLevel> self(this);
        // Holds a Ref rather than this, so a press after the item is gone does nothing.
        button->AddListener([self] {
            if (auto* item = self.Get()) item->LevelClick();
        });
    }
}

// LevelContainer calls this again for every page turn, so each visual is set both ways. With
// currentLevel 12, the second page leaves 11 and 12 open, marks 12 and locks 13 to 20.
void ItemLevel::SetLevel(int level, int currentLevel) {
    Level = level;
    CurrentLevel = currentLevel;
    if (auto* label = TxtLevel.Get()) label->text = std::to_string(level);
    bool locked = CurrentLevel < level;
    if (auto* lock = objectLock.Get()) lock->SetActive(locked);
    if (auto* face = imageLevel.Get()) face->sprite = locked ? spriteLock : spriteUnlock;
    if (auto* button = buttonLevel.Get()) button->interactable = !locked;
    if (auto* marker = objectCurrentLevel.Get()) marker->SetActive(level == CurrentLevel);
}

void ItemLevel::LevelClick() {
    if (CurrentLevel < Level) return;
    // Stored before the load is requested, so the stage number is already in place for the new
    // scene.
    Context::currentLevel = Level;
    world().LoadScene("GameScene");
    // Nonzero means sound is off; only the tune is skipped, as the load was requested above.
    if (DataManager::OnSound() != 0) return;
    if (auto* sound = SoundController::Intance.Get())
        if (auto* tune = sound->AudioStartGame.Get()) tune->Play();
}
