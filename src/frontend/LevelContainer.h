// LevelContainer: the stage picker — ten stage buttons a page, a page indicator and the
// previous/next page buttons.
//
// Guarantees: opens on the page that holds the highest unlocked stage (a stored MaxLevel below
// 1 is read as 1, above MAX_LEVEL as MAX_LEVEL for the page); the hidden buttons keep the page
// within 0 .. MAX_LEVEL / 10 - 1.
// Assumes: the scene builder sets ten itemLevels and one indicator image per page.
#pragma once

#include <array>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {
enum class NavDirection;
class Button;
class Image;
}  // namespace platform

class ItemLevel;

class LevelContainer : public platform::Component {
public:
    static constexpr int kItemsPerPage = 10;
    // The stage buttons stand in rows of this many; focus moves past a row's end to the next
    // page (and before its start to the previous one), on the same row.
    static constexpr int kColumns = 5;

    // The stage buttons of a page, in display order.
    std::array<platform::Ref<ItemLevel>, kItemsPerPage> itemLevels;
    platform::Ref<platform::Button> buttonNext;
    platform::Ref<platform::Button> buttonPrevious;
    // Where Up from the first row goes (the menu's row), or none.
    platform::Ref<platform::Button> buttonUp;
    // The page indicator, one image per page.
    std::vector<platform::Ref<platform::Image>> spritePage;
    platform::Color colorNormal{1, 1, 1, 0.35f};
    platform::Color colorCurrent{1, 0.85f, 0.2f, 1};
    // Page on show, 0-based: page p shows stages 10p + 1 .. 10p + 10.
    int indexPage = 0;
    // Highest unlocked stage, read once when the picker starts.
    int currentLevel = 1;

    void Start() override;
    void LoadPage(int index);
    void OnClickNext();
    void OnClickPrevious();

private:
    platform::Button* NavigateFrom(int slot, platform::NavDirection direction);
};
