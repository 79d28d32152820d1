// Where the 16:9 picture lands in outputs of several sizes, and the camera and pointer mappings.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/sdl/ScreenLayout.h"

using namespace platform;

// Each case pairs an output size with the scale and rectangle that ScreenLayout::Fit must give,
// and the mapping tests turn world, canvas and pointer points into pixels with such a layout. The
// picture is 1280 x 720 in reference pixels, or 720 x 1280 in a portrait output, and sits in the
// middle with the spare pixels shared between two bars. World and canvas y grow upwards while
// screen and reference y grow downwards, so the mappings flip that axis.
struct FitCase {
    int w, h;
    float scale;
    int viewX, viewY, viewW, viewH;
};
// GoogleTest finds this by argument-dependent lookup and prints a failing case as, say, 1366x768
// instead of as raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.w << "x" << c.h; }

class ScreenLayoutTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(ScreenLayoutTest, FitsTheReferencePictureWithBars) {
    const FitCase& c = GetParam();
    ScreenLayout l = ScreenLayout::Fit(c.w, c.h);
    EXPECT_FLOAT_EQ(l.scale, c.scale);
    EXPECT_EQ(l.viewX, c.viewX);
    EXPECT_EQ(l.viewY, c.viewY);
    EXPECT_EQ(l.viewWidth, c.viewW);
    EXPECT_EQ(l.viewHeight, c.viewH);
}

// The tighter side sets the scale. For 4000 x 2160 the sides allow 3.125 and 3, so 3 gives a width
// of 3840 and bars of (4000 - 3840) / 2 = 80. For 390 x 844 the height 693.33 becomes 693, and
// half of the remaining 151 becomes 75.
INSTANTIATE_TEST_SUITE_P(Windows, ScreenLayoutTest,
                         ::testing::Values(FitCase{1280, 720, 1, 0, 0, 1280, 720},
                                           FitCase{2560, 1440, 2, 0, 0, 2560, 1440},
                                           FitCase{1366, 768, 1, 43, 24, 1280, 720},       // whole number, small bars
                                           FitCase{2340, 1080, 1.5f, 210, 0, 1920, 1080},  // whole would lose a third
                                           FitCase{1280, 1024, 1, 0, 152, 1280, 720},
                                           FitCase{640, 360, 0.5f, 0, 0, 640, 360},  // below the reference: shrink
                                           FitCase{4000, 2160, 3, 80, 0, 3840, 2160},
                                           // Portrait: the picture on its side, 720 x 1280.
                                           FitCase{720, 1280, 1, 0, 0, 720, 1280},
                                           FitCase{1080, 2340, 1.5f, 0, 210, 1080, 1920},
                                           FitCase{390, 844, 390 / 720.0f, 0, 75, 390, 693}));

TEST(ScreenLayoutMapping, UprightTheMapFillsTheWidthUnderTheScoreBand) {
    ScreenLayout l = ScreenLayout::Fit(720, 1280);
    EXPECT_FLOAT_EQ(l.PixelsPerUnit(), 100);
    // The world's origin lands at (360, 560), above the picture's middle at 640: 360 - 336 = 24,
    // 560 - 336 = 224 and 560 + 336 = 896.
    EXPECT_NEAR(l.WorldToScreen({-3.36f, 3.36f}).x, 24, 1e-3);
    EXPECT_NEAR(l.WorldToScreen({-3.36f, 3.36f}).y, 224, 1e-3);
    EXPECT_NEAR(l.WorldToScreen({3.36f, -3.36f}).y, 896, 1e-3);
    Vec2 back = l.ScreenToReference(l.CanvasToScreen({100, 1180}, {720, 1280}));
    EXPECT_NEAR(back.x, 100, 1e-3);
    EXPECT_NEAR(back.y, 100, 1e-3);
}

TEST(ScreenLayoutMapping, TheMapFillsTheHeightAt100PixelsPerUnit) {
    ScreenLayout l = ScreenLayout::Fit(1280, 720);
    EXPECT_FLOAT_EQ(l.PixelsPerUnit(), 100);
    // The map's corners (+-3.36) land 24 pixels inside the picture's top and bottom.
    EXPECT_NEAR(l.WorldToScreen({-3.36f, 3.36f}).x, 640 - 336, 1e-3);
    EXPECT_NEAR(l.WorldToScreen({-3.36f, 3.36f}).y, 24, 1e-3);
    EXPECT_NEAR(l.WorldToScreen({3.36f, -3.36f}).y, 696, 1e-3);
    ScreenLayout wide = ScreenLayout::Fit(2340, 1080);
    EXPECT_FLOAT_EQ(wide.PixelsPerUnit(), 150);
    // The origin is in the middle of the picture, past the left bar: 210 + 1920 / 2 = 1170.
    EXPECT_NEAR(wide.WorldToScreen({0, 0}).x, 1170, 1e-3);
}

TEST(ScreenLayoutMapping, CanvasAndPointerPointsRoundTrip) {
    ScreenLayout l = ScreenLayout::Fit(2340, 1080);
    Vec2 s = l.CanvasToScreen({100, 620}, {1280, 720});  // 100 px from the left, 100 from the top
    EXPECT_NEAR(s.x, 210 + 150, 1e-3);
    EXPECT_NEAR(s.y, 150, 1e-3);
    // The way back takes off the bar and the scale but keeps y counted from the top, so it gives
    // 100 and not the canvas's 620.
    Vec2 back = l.ScreenToReference(s);
    EXPECT_NEAR(back.x, 100, 1e-3);
    EXPECT_NEAR(back.y, 100, 1e-3);
}
