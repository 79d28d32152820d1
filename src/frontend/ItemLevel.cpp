// One stage button. Locking is shown three ways (the lock overlay, the face sprite, the button
// not interactable) and checked once more on the tap itself.
#include "frontend/ItemLevel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frontend/SoundController.h"
#include "platform/GameObject.h"
#include "platform/TweenSystem.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/UI.h"
#include "settings/Context.h"
#include "settings/DataManager.h"
#include "settings/GameConst.h"
#include "settings/StageRecords.h"

void ItemLevel::Start() {
    if (auto* button = buttonLevel.Get()) {
        // The handlers hold a Ref and look the item up on each press, so a press after the item is
        // gone does nothing.
        platform::Ref<ItemLevel> self(this);
        button->AddListener([self] {
            if (auto* item = self.Get()) item->LevelClick();
        });
        button->onRefused = [self] {
            if (auto* item = self.Get()) item->Shake();
        };
    }
}

// The picker calls this again on every page turn for the same ten items, so each state is written
// both ways, on and off.
void ItemLevel::SetLevel(int level, int currentLevel) {
    Level = level;
    CurrentLevel = currentLevel;
    if (auto* label = TxtLevel.Get()) label->text = std::to_string(level);
    bool locked = CurrentLevel < level;
    if (auto* lock = objectLock.Get()) lock->SetActive(locked);
    if (auto* face = imageLevel.Get()) face->sprite = locked ? spriteLock : spriteUnlock;
    if (auto* button = buttonLevel.Get()) {
        button->interactable = !locked;
        // CurrentLevel can exceed the last stage. If MAX_LEVEL were 50 and CurrentLevel 51, stage
        // 50 would be preferred, while the marker below would stay hidden on it.
        button->preferFocus = level == std::min(CurrentLevel, GameConst::MAX_LEVEL);
    }
    if (auto* marker = objectCurrentLevel.Get()) marker->SetActive(level == CurrentLevel);
    StageRecord record = stage_records::Read(level);
    if (auto* stars = TxtStars.Get()) stars->text = StarsText(record.stars);
    if (auto* best = TxtBest.Get()) best->text = record.stars > 0 ? std::to_string(record.best) : "";
}

// Two stars give two gold glyphs and one grey; zero or less gives an empty text, not three grey
// ones.
std::string ItemLevel::StarsText(int stars) {
    if (stars <= 0) return "";
    std::string text = "<color=#ffd23f>";
    for (int i = 0; i < stars; ++i) text += "\u2605";
    text += "</color><color=#5a5f66>";
    for (int i = stars; i < 3; ++i) text += "\u2605";
    return text + "</color>";
}

void ItemLevel::LevelClick() {
    if (CurrentLevel < Level) return;
    // Set before the scene is loaded, so the chosen stage is already in place for it.
    Context::currentLevel = Level;
    world().LoadScene("GameScene");
    // A stored value of 0 means sound is on; any other value skips the start sound.
    if (DataManager::OnSound() != 0) return;
    if (auto* sound = SoundController::Intance.Get()) sound->PlayStartSound();
}

void ItemLevel::Shake() {
    auto& o = gameObject();
    auto& tweens = world().Tweens();
    // A second tap replaces the running shake. The killed tween may leave the item off centre, so
    // x is put back to 0 before the new one starts.
    tweens.KillAll(o);
    platform::Ref<platform::GameObject> self(&o);
    auto at = [self](float x) {
        if (auto* g = self.Get()) {
            auto p = g->transform().LocalPosition();
            g->transform().SetLocalPosition({x, p.y, p.z});
        }
    };
    at(0);
    // Three full swings whose width shrinks linearly to nothing, so the item ends at x 0. At
    // progress 1/12 the sine is 1 and x is 12 * 11/12 = 11; at 1/4 it is -1 and x is -9.
    tweens
        .Value(
            o, [] { return 0.0f; },
            [at](float progress) { at(kShakePixels * std::sin(progress * 6 * platform::kPi) * (1 - progress)); }, 1,
            kShakeSeconds)
        .SetRealTime();
}
