// HorizontalScroll: the swipe pager — snaps a horizontal scroll view to whole pages when a
// drag ends, and drives its own previous/next buttons.
//
// Guarantees: the content always comes to rest at a page position (-i * _width, 0); a release
// beyond either end snaps to the end page; Previous is hidden on page 0 and Next on the last.
// Assumes: a ScrollRect on the same object whose content holds one child per page, left to
// right, and whose width is that of all pages together. The pages are measured again at every
// page change and release, so a screen that resizes them (a phone turned upright) keeps paging.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {
class GameObject;
class ScrollRect;
class RectTransform;
}  // namespace platform

class HorizontalScroll : public platform::Component {
public:
    // Page buttons (objects carrying a Button).
    platform::Ref<platform::GameObject> Next;
    platform::Ref<platform::GameObject> Previous;

    int _pages = 0;
    int _currentPage = 0;
    float _width = 0;
    // Content position of each page.
    std::vector<platform::Vec2> _positions;

    // Finds the scroll view and measures the pages.
    void Awake() override;
    // Measures the pages again (their width and positions).
    void Measure();
    // Hides Previous and wires the page buttons.
    void Start() override;
    void NextClick();
    void PreviousClick();
    // Drag notifications of the scroll view; only the end of a drag matters.
    void OnBeginDrag();
    void OnEndDrag();
    // Puts the content at _currentPage at once and refreshes the buttons.
    void SetPage();

private:
    platform::Ref<platform::ScrollRect> _scroll;
    platform::Ref<platform::RectTransform> _content;
};
