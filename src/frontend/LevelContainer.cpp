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
