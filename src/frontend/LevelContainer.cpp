// The picker's pages. The page count follows GameConst::MAX_LEVEL, so the last page is the one
// whose ten stages end at MAX_LEVEL; the next button is hidden there and the previous button on
// page 0, which is what keeps indexPage in range.
#include "frontend/LevelContainer.h"

#include <algorithm>

#include "frontend/ItemLevel.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/UI.h"
#include "settings/DataManager.h"
#include "settings/GameConst.h"

void LevelContainer::Start() {
    platform::Ref<LevelContainer> self(this);
    if (auto* next = buttonNext.Get())
        next->AddListener([self] {
            if (auto* c = self.Get()) c->OnClickNext();
        });
    if (auto* previous = buttonPrevious.Get())
        previous->AddListener([self] {
            if (auto* c = self.Get()) c->OnClickPrevious();
        });
    for (int i = 0; i < kItemsPerPage; ++i)
        if (auto* item = itemLevels[i].Get())
            if (auto* button = item->buttonLevel.Get())
                button->onNavigate = [self, i](platform::NavDirection d) -> platform::Button* {
                    auto* c = self.Get();
                    return c ? c->NavigateFrom(i, d) : nullptr;
                };
    // A store that lost or never had its progress still lets the first stage be played.
    currentLevel = std::max(DataManager::MaxLevel(), 1);
    indexPage = (std::min(currentLevel, GameConst::MAX_LEVEL) - 1) / kItemsPerPage;
    LoadPage(indexPage);
}

void LevelContainer::LoadPage(int index) {
    for (int i = 0; i < kItemsPerPage; ++i)
        if (auto* item = itemLevels[i].Get()) item->SetLevel(index * kItemsPerPage + i + 1, currentLevel);
    for (size_t k = 0; k < spritePage.size(); ++k)
        if (auto* dot = spritePage[k].Get()) dot->color = static_cast<int>(k) == index ? colorCurrent : colorNormal;
    if (auto* next = buttonNext.Get())
        next->gameObject().SetActive(index * kItemsPerPage + kItemsPerPage < GameConst::MAX_LEVEL);
    if (auto* previous = buttonPrevious.Get()) previous->gameObject().SetActive(index > 0);
}

void LevelContainer::OnClickNext() {
    indexPage += 1;
    LoadPage(indexPage);
}

void LevelContainer::OnClickPrevious() {
    indexPage -= 1;
    LoadPage(indexPage);
}

platform::Button* LevelContainer::NavigateFrom(int slot, platform::NavDirection direction) {
    int column = slot % kColumns, rowStart = slot - column;
    // The menu's buttons sit in the top-right corner, out of the way of a straight move up.
    if (direction == platform::NavDirection::Up && rowStart == 0)
        if (auto* up = buttonUp.Get(); up && up->gameObject().activeInHierarchy()) return up;
    int target = -1;
    if (direction == platform::NavDirection::Right && column == kColumns - 1 &&
        indexPage * kItemsPerPage + kItemsPerPage < GameConst::MAX_LEVEL) {
        OnClickNext();
        target = rowStart;
    } else if (direction == platform::NavDirection::Left && column == 0 && indexPage > 0) {
        OnClickPrevious();
        target = rowStart + kColumns - 1;
    }
    if (target < 0 || target >= kItemsPerPage) return nullptr;
    auto* item = itemLevels[target].Get();
    return item ? item->buttonLevel.Get() : nullptr;
}
