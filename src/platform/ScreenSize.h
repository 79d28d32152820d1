// ScreenSize: the size of the output (window or off-screen picture) in pixels, as a world
// service set by the app and kept up to date by the window as it resizes; components that adapt
// to the screen's shape read it.
//
// The shape decides the orientation: an output taller than it is wide is portrait, and the
// reference size of canvases and pointer events turns on its side (720 x 1280), so a layout
// made for landscape keeps its pixels and only what a screen lays out anew for portrait moves.
// A landscape page under kCompactHeight CSS pixels tall (a phone on its side) is compact: the
// reference size stays, and the screens lay out larger controls and text for it. The page's
// pixel ratio turns pixels into CSS pixels; a desktop window has 1, so only a window that small
// goes compact there.
#pragma once

#include "platform/Math.h"

namespace platform {

enum class ScreenShape { Landscape, Portrait, Compact };

struct ScreenSize {
    static constexpr float kCompactHeight = 540;

    int width = 1280;
    int height = 720;
    // Output pixels per CSS pixel (the browser's devicePixelRatio).
    float pixelRatio = 1;

    bool Portrait() const { return height > width; }
    bool Compact() const { return !Portrait() && height < kCompactHeight * pixelRatio; }
    ScreenShape Shape() const {
        return Portrait() ? ScreenShape::Portrait : Compact() ? ScreenShape::Compact : ScreenShape::Landscape;
    }
    // A landscape size as this screen's orientation has it.
    Vec2 Oriented(Vec2 landscape) const {
        return Portrait() && landscape.x > landscape.y ? Vec2{landscape.y, landscape.x} : landscape;
    }
};

}  // namespace platform
