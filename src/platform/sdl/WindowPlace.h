// WindowPlace: where a window stored from an earlier run may open on the displays there are now.
//
// Guarantees: the result lies on one of the displays: the one holding the stored window's centre,
// else the first; a window larger than that display's usable area is shrunk to it (never below
// the smallest size), and one that hangs over its edges is moved back inside. No display at all:
// the stored window as it is. Plain arithmetic, headless-safe.
#pragma once

#include <algorithm>
#include <vector>

namespace platform {

struct WindowRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    bool operator==(const WindowRect&) const = default;
};

inline WindowRect PlaceWindow(WindowRect stored, const std::vector<WindowRect>& displays, int minW = 320,
                              int minH = 180) {
    if (displays.empty()) return stored;
    const WindowRect* on = &displays.front();
    for (const WindowRect& d : displays)
        if (d.Contains(stored.x + stored.w / 2, stored.y + stored.h / 2)) {
            on = &d;
            break;
        }
    WindowRect r = stored;
    r.w = std::clamp(r.w, std::min(minW, on->w), on->w);
    r.h = std::clamp(r.h, std::min(minH, on->h), on->h);
    r.x = std::clamp(r.x, on->x, on->x + on->w - r.w);
    r.y = std::clamp(r.y, on->y, on->y + on->h - r.h);
    return r;
}

}  // namespace platform
