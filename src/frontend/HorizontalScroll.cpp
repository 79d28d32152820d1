// The swipe pager. A release snaps to the page whose centre region holds the content's x:
// page = trunc((_width / 2 - x) / _width), clamped to the pages. Truncation toward zero makes a
// release a little right of page 0 (x slightly positive) still land on page 0, and the clamp
// takes care of anything further out on either side.
#include "frontend/HorizontalScroll.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/ui/UI.h"

void HorizontalScroll::Awake() {
    _scroll = gameObject().GetComponent<platform::ScrollRect>();
    auto* scroll = _scroll.Get();
    if (!scroll) return;
    _content = scroll->content;
    auto* content = _content.Get();
    if (!content) return;
    Measure();
    _currentPage = 0;
    platform::Ref<HorizontalScroll> self(this);
    scroll->onBeginDrag = [self] {
        if (auto* pager = self.Get()) pager->OnBeginDrag();
    };
    scroll->onEndDrag = [self] {
        if (auto* pager = self.Get()) pager->OnEndDrag();
    };
}

void HorizontalScroll::Measure() {
    auto* content = _content.Get();
    if (!content) return;
    _pages = content->transform().ChildCount();
    _width = _pages > 0 ? content->Size().x / static_cast<float>(_pages) : 0;
    _positions.clear();
    for (int i = 0; i < _pages; ++i) _positions.push_back({-static_cast<float>(i) * _width, 0});
}

void HorizontalScroll::Start() {
    if (auto* previous = Previous.Get()) previous->SetActive(false);
    platform::Ref<HorizontalScroll> self(this);
    if (auto* next = Next.Get())
        if (auto* button = next->GetComponent<platform::Button>())
            button->AddListener([self] {
                if (auto* pager = self.Get()) pager->NextClick();
            });
    if (auto* previous = Previous.Get())
        if (auto* button = previous->GetComponent<platform::Button>())
            button->AddListener([self] {
                if (auto* pager = self.Get()) pager->PreviousClick();
            });
}

void HorizontalScroll::NextClick() {
    _currentPage += 1;
    SetPage();
}

void HorizontalScroll::PreviousClick() {
    _currentPage -= 1;
    SetPage();
}

void HorizontalScroll::OnBeginDrag() {}

void HorizontalScroll::OnEndDrag() {
    Measure();
    auto* content = _content.Get();
    if (!content || _pages == 0 || _width <= 0) return;
    float x = content->anchoredPosition.x;
    int page = static_cast<int>((_width / 2 - x) / _width);
    _currentPage = std::clamp(page, 0, _pages - 1);
    SetPage();
}

void HorizontalScroll::SetPage() {
    Measure();
    if (_pages == 0) return;
    // The buttons are hidden at the ends; a caller that steps past them still lands on a page.
    _currentPage = std::clamp(_currentPage, 0, _pages - 1);
    if (auto* content = _content.Get()) content->anchoredPosition = _positions[_currentPage];
    auto show = [](const platform::Ref<platform::GameObject>& object, bool on) {
        if (auto* o = object.Get()) o->SetActive(on);
    };
    // A single page is both the first and the last: neither button leads anywhere.
    bool first = _currentPage == 0, last = _currentPage == _pages - 1;
    if (first) show(Previous, false);
    if (last) show(Next, false);
    if (!first && !last) {
        show(Previous, true);
        show(Next, true);
    }
}
