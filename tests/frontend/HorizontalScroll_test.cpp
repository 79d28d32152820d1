// The swipe pager: where a released drag snaps, the page buttons, and the pager of the stage
// picker keeping the picker on the page it snapped to.
#include <gtest/gtest.h>

#include "frontend/HorizontalScroll.h"
#include "frontend/ItemLevel.h"
#include "frontend/LevelContainer.h"
#include "platform/GameObject.h"
#include "platform/ui/UI.h"
#include "settings/DataManager.h"
#include "support/GameFixture.h"

namespace testing_support {
namespace {

// A scroll view of Pages pages of kWidth each, with the pager and its two buttons.
template <int Pages>
class PagerFixture : public GameFixture {
protected:
    // Makes the template argument readable inside the tests as a named constant.
    static constexpr int kPages = Pages;
    static constexpr float kWidth = 200;

    // Builds view, content, pages and buttons inside one build scope, and hands the pager its
    // buttons before that scope ends.
    PagerFixture() {
        platform::World::BuildScope build(world);
        platform::GameObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<platform::Canvas>();
        platform::GameObject* view = world.CreateObject("View", &canvas->transform());
        view->AddComponent<platform::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {kWidth, 100});
        platform::GameObject* content = world.CreateObject("Content", &view->transform());
        auto* rect = content->AddComponent<platform::RectTransform>();
        // Anchored and pivoted at the left edge, so the content's x is 0 on page 0 and falls by
        // one width per page: -200 shows page 1 and -600 page 3.
        rect->Place({0, 0.5f}, {0, 0}, {kWidth * kPages, 100}, {0, 0.5f});
        // The pager takes its page count from these children, so their number has to match the
        // content width set above.
        for (int i = 0; i < kPages; ++i) world.CreateObject("Page", &content->transform());
        scroll = view->AddComponent<platform::ScrollRect>();
        scroll->content = rect;
        next = ButtonObject("Next", canvas);
        previous = ButtonObject("Previous", canvas);
        pager = view->AddComponent<HorizontalScroll>();
        pager->Next = next;
        pager->Previous = previous;
        // The local variable content is the game object and hides the member of that name, hence
        // this.
        this->content = rect;
    }

    platform::GameObject* ButtonObject(const char* name, platform::GameObject* canvas) {
        platform::GameObject* o = world.CreateObject(name, &canvas->transform());
        o->AddComponent<platform::RectTransform>();
        o->AddComponent<platform::Button>();
        return o;
    }

    // Releases a drag with the content at x.
    void ReleaseAt(float x) {
        content->anchoredPosition = {x, 0};
        // Calls the end-of-drag handler directly; the pager snaps from wherever the content stands
        // at that moment.
        scroll->onEndDrag();
    }

    platform::ScrollRect* scroll = nullptr;
    platform::RectTransform* content = nullptr;
    HorizontalScroll* pager = nullptr;
    platform::GameObject* next = nullptr;
    platform::GameObject* previous = nullptr;
};

using HorizontalScrollTest = PagerFixture<4>;
using OnePagePagerTest = PagerFixture<1>;

TEST_F(HorizontalScrollTest, MeasuresThePagesOfTheContent) {
    EXPECT_EQ(pager->_pages, kPages);
    EXPECT_FLOAT_EQ(pager->_width, kWidth);
    ASSERT_EQ(pager->_positions.size(), static_cast<size_t>(kPages));
    EXPECT_FLOAT_EQ(pager->_positions[3].x, -3 * kWidth);
    // The buttons are checked after a frame; on page 0 there is nothing to go back to, so Previous
    // hides.
    Frames(1);
    EXPECT_FALSE(previous->activeSelf());
    EXPECT_TRUE(next->activeSelf());
}

TEST_F(HorizontalScrollTest, AReleasedDragSnapsToAWholePage) {
    Frames(1);
    struct Case {
        float pagesLeft;  // content x in page widths, to the left
        int page;
    } cases[] = {{1.4f, 1}, {1.6f, 2}, {0.4f, 0}, {0.6f, 1}, {2.9f, 3}, {7.0f, 3}, {-0.3f, 0}, {-2.5f, 0}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.pagesLeft);
        // Rounds to the nearest page and keeps within the ends. At 1.4 pages x is -280 and snaps
        // to -200, page 1; at 1.6 it is -320 and snaps to -400, page 2. A drag of 7 pages stops at
        // page 3, and one past the left edge at page 0.
        ReleaseAt(-c.pagesLeft * kWidth);
        EXPECT_EQ(pager->_currentPage, c.page);
        EXPECT_FLOAT_EQ(content->anchoredPosition.x, -static_cast<float>(c.page) * kWidth);
        EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
    }
}

TEST_F(HorizontalScrollTest, ThePageButtonsStepAndHideAtTheEnds) {
    Frames(1);
    next->GetComponent<platform::Button>()->Click();
    EXPECT_EQ(pager->_currentPage, 1);
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -kWidth);
    EXPECT_TRUE(previous->activeSelf());
    EXPECT_TRUE(next->activeSelf());
    // Two more steps lead from page 1 to page 3, the last one, where Next hides.
    next->GetComponent<platform::Button>()->Click();
    next->GetComponent<platform::Button>()->Click();
    EXPECT_EQ(pager->_currentPage, 3);
    EXPECT_FALSE(next->activeSelf());
    EXPECT_TRUE(previous->activeSelf());
    // One unit right of page 0 jumps back from the last page in a single release.
    ReleaseAt(1.0f);
    EXPECT_EQ(pager->_currentPage, 0);
    EXPECT_FALSE(previous->activeSelf());
    EXPECT_FALSE(next->activeSelf());  // page 0 leaves Next as it was
}

TEST_F(OnePagePagerTest, ASinglePageShowsNeitherButton) {
    Frames(1);
    // Puts x at -60, which is nearest to page 0, the only page there is.
    ReleaseAt(-0.3f * kWidth);
    EXPECT_EQ(pager->_currentPage, 0);
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0);
    EXPECT_FALSE(previous->activeSelf());
    EXPECT_FALSE(next->activeSelf());
}

using PickerPagerTest = GameFixture;

TEST_F(PickerPagerTest, ASwipeOnThePickerBringsTheStagesOfThatPage) {
    // Set before the scene loads, so that the picker opens on the page of stage 100: with ten
    // stages a page and pages counted from 0, that is page 9.
    DataManager::SetMaxLevel(100);
    world.LoadSceneNow("State");
    Frames(1);
    auto* picker = world.FindObjectOfType<LevelContainer>();
    auto* pager = world.FindObjectOfType<HorizontalScroll>();
    ASSERT_NE(picker, nullptr);
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->_currentPage, 9);  // the picker leads at start

    auto* scroll = pager->gameObject().GetComponent<platform::ScrollRect>();
    // 1.6 widths to the left round to page 2.
    scroll->content->anchoredPosition = {-1.6f * pager->_width, 0};
    scroll->onEndDrag();
    // The picker follows the pager during the next frame, not inside the drag handler.
    Frames(1);
    EXPECT_EQ(picker->indexPage, 2);
    // Page 2 follows twenty stages, so its first item is 2 * 10 + 1 = 21.
    EXPECT_EQ(world.Find("ItemLevel1")->GetComponent<ItemLevel>()->Level, 21);
    EXPECT_NE(world.Find("buttonPrevious"), nullptr);
    EXPECT_NE(world.Find("buttonNext"), nullptr);
    // The stages travel with the page on show.
    auto* grid = world.Find("Stages");
    ASSERT_NE(grid, nullptr);
    // There is one grid for all pages, and it must now hang under the third page of the content,
    // or it would scroll out of view with the old one.
    EXPECT_EQ(grid->transform().Parent(), scroll->content->transform().GetChild(2));
}

}  // namespace
}  // namespace testing_support
