/*
 * Insets a panel once on waking, by moving its anchors.
 */
#include "frontend/FixCanvas.h"

#include "platform/ScreenSize.h"
#include "platform/World.h"
#include "platform/ui/UI.h"

// Integer division drops the fraction: 2159 x 1080 gives 1, 2160 x 1080 gives 2. Zero height is
// rejected before dividing.
bool FixCanvas::NeedsInset(int width, int height) { return height > 0 && width / height >= 2; }

void FixCanvas::Awake() {
    auto* r = rect.Get();
    if (!r) return;
    platform::ScreenSize screen;
    if (auto* s = world().Service<platform::ScreenSize>()) screen = *s;
    if (!NeedsInset(screen.width, screen.height)) return;
    r->anchorMin = {0.05f, 0};
    r->anchorMax = {0.95f, 1};
    r->sizeDelta = {0, 0};
    r->anchoredPosition = {0, 0};
}
