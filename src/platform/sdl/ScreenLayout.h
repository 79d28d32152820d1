// ScreenLayout: where the 16:9 picture sits in the output, and how world and canvas points map
// to output pixels.
//
// An output taller than it is wide (a phone held upright) takes the picture on its side, 720 x
// 1280, fitted by the same rule; the camera then shows 12.8 units over its height, so the map
// fills the width less 24 reference pixels a side, and looks 0.8 units below the map's centre,
// which puts the map in the upper middle: room above it for the score and below it for the
// thumbs (ScreenSize.h decides the orientation the same way).
//
// The picture is the reference size (1280 x 720) scaled to fit the output and centred, with
// bars on the other axis. The scale is a whole number when one fits and loses less than 15 % of
// the size against the exact fit (1280 x 720 -> 1, 2560 x 1440 -> 2, 1366 x 768 -> 1); otherwise
// the exact fit is used (2340 x 1080 -> 1.5), and below the reference size the picture shrinks.
// With integerOnly the scale is always the largest whole number that fits (1366 x 768 -> 1,
// 2340 x 1080 -> 1), and below the reference size the exact fit, as there is no whole one.
// The world camera looks at cameraCenter and shows cameraHeight world units over the picture's
// height: 7.2 units, so the 6.72-unit map fills the height less 24 reference pixels a side, at
// 100 pixels per unit at 1280 x 720.
// Headless-safe: plain arithmetic, shared by the renderer and the pointer mapping.
#pragma once

#include <cmath>

#include "platform/Math.h"

namespace platform {

struct ScreenLayout {
    static constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;

    int outputWidth = 1280, outputHeight = 720;
    // The picture, in output pixels.
    int viewX = 0, viewY = 0, viewWidth = 1280, viewHeight = 720;
    float scale = 1;  // output pixels per reference pixel
    Vec2 cameraCenter{0, 0};
    float cameraHeight = 7.2f;

    static constexpr float kPortraitCameraHeight = 12.8f, kPortraitCameraY = -0.8f;

    // The reference picture's size: 1280 x 720, or 720 x 1280 in portrait.
    float referenceWidth = kReferenceWidth, referenceHeight = kReferenceHeight;

    static ScreenLayout Fit(int width, int height, bool integerOnly = false) {
        ScreenLayout l;
        l.outputWidth = width;
        l.outputHeight = height;
        if (height > width) {
            l.referenceWidth = kReferenceHeight;
            l.referenceHeight = kReferenceWidth;
            l.cameraHeight = kPortraitCameraHeight;
            l.cameraCenter = {0, kPortraitCameraY};
        }
        float fit = std::min(width / l.referenceWidth, height / l.referenceHeight);
        float whole = std::floor(fit);
        l.scale = (whole >= 1 && (integerOnly || whole >= 0.85f * fit)) ? whole : fit;
        l.viewWidth = static_cast<int>(std::lround(l.referenceWidth * l.scale));
        l.viewHeight = static_cast<int>(std::lround(l.referenceHeight * l.scale));
        l.viewX = (width - l.viewWidth) / 2;
        l.viewY = (height - l.viewHeight) / 2;
        return l;
    }

    float PixelsPerUnit() const { return viewHeight / cameraHeight; }
    // A world point in output pixels (y down).
    Vec2 WorldToScreen(Vec2 w) const {
        float ppu = PixelsPerUnit();
        return {viewX + viewWidth * 0.5f + (w.x - cameraCenter.x) * ppu,
                viewY + viewHeight * 0.5f - (w.y - cameraCenter.y) * ppu};
    }
    // A point of a canvas with this reference resolution (y up) in output pixels (y down).
    Vec2 CanvasToScreen(Vec2 c, Vec2 resolution) const {
        return {viewX + c.x * viewWidth / resolution.x, viewY + viewHeight - c.y * viewHeight / resolution.y};
    }
    // Output pixels to reference-canvas pixels (origin top-left), as pointer events carry them.
    Vec2 ScreenToReference(Vec2 s) const {
        return {(s.x - viewX) * referenceWidth / viewWidth, (s.y - viewY) * referenceHeight / viewHeight};
    }
    bool operator==(const ScreenLayout&) const = default;
};

}  // namespace platform
