// Anchored rectangles: where a rectangle lands for its anchors, pivot, position and size, under
// several canvas sizes, and how parents, positions and scales carry down.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/GameObject.h"
#include "platform/ui/UI.h"
#include "support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

// Compares edge by edge, with the tolerance of EXPECT_FLOAT_EQ for rounding in fractional anchors.
// Expected values are written as xMin, yMin, xMax, yMax, not as position and size.
void ExpectRect(Rect r, Rect want) {
    EXPECT_FLOAT_EQ(r.xMin, want.xMin);
    EXPECT_FLOAT_EQ(r.yMin, want.yMin);
    EXPECT_FLOAT_EQ(r.xMax, want.xMax);
    EXPECT_FLOAT_EQ(r.yMax, want.yMax);
}

// Anchors and pivot are fractions, of the parent and of the rectangle itself; position and size
// are pixels. The size is added to the span between the anchors, so with stretched anchors it can
// be zero or negative.
struct AnchorCase {
    const char* what;
    Vec2 canvas;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect want;
};
// GoogleTest finds this overload by argument type and prints the case's name in place of its raw
// bytes.
void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.what; }

// Serves both TEST_P and TEST_F. Only the TEST_P cases have a parameter, so the helpers must not
// call GetParam.
class RectTransformTest : public EngineFixture, public ::testing::WithParamInterface<AnchorCase> {
protected:
    // The reference resolution becomes the root rectangle, with its origin at the bottom left.
    RectTransform* MakeCanvas(Vec2 resolution) {
        auto* root = world.CreateObject("Canvas");
        root->AddComponent<Canvas>()->referenceResolution = resolution;
        return root->AddComponent<RectTransform>();
    }
    RectTransform* MakeChild(Component* parent, const std::string& name) {
        auto* o = world.CreateObject(name, &parent->transform());
        return o->AddComponent<RectTransform>();
    }
};

}  // namespace

TEST_P(RectTransformTest, LandsWhereItsAnchorsSay) {
    const AnchorCase& c = GetParam();
    auto* canvas = MakeCanvas(c.canvas);
    auto* r = MakeChild(canvas, "R");
    r->anchorMin = c.anchorMin;
    r->anchorMax = c.anchorMax;
    r->pivot = c.pivot;
    r->anchoredPosition = c.position;
    r->sizeDelta = c.size;
    ExpectRect(r->CanvasRect(), c.want);
    // The parent's rectangle is the whole canvas whatever the child's own anchors are.
    ExpectRect(r->ParentRect(), {0, 0, c.canvas.x, c.canvas.y});
}

INSTANTIATE_TEST_SUITE_P(
    CanvasSizes, RectTransformTest,
    ::testing::Values(
        AnchorCase{"centre", {1280, 720}, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {590, 335, 690, 385}},
        AnchorCase{
            "centre_wide", {2340, 1080}, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {1120, 515, 1220, 565}},
        AnchorCase{
            "top_right_corner", {1280, 720}, {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {60, 40}, {1210, 660, 1270, 700}},
        AnchorCase{"top_right_small", {800, 600}, {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {60, 40}, {730, 540, 790, 580}},
        AnchorCase{"bottom_left_pivot", {1920, 1080}, {0, 0}, {0, 0}, {0, 0}, {30, 40}, {200, 100}, {30, 40, 230, 140}},
        AnchorCase{"stretch_full", {1280, 720}, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0, 1280, 720}},
        AnchorCase{"stretch_full_tall", {720, 1280}, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0, 720, 1280}},
        AnchorCase{"stretch_inset", {1000, 500}, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {10, 20, 990, 480}},
        AnchorCase{"left_column", {1280, 720}, {0, 0}, {.25f, 1}, {0, .5f}, {5, 0}, {0, -20}, {5, 10, 325, 710}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(RectTransformTest, StretchInsetsByItsOffsets) {
    auto* canvas = MakeCanvas({1280, 720});
    auto* r = MakeChild(canvas, "Panel");
    // The first pair insets the left and bottom edges, the second the right and top: 1280 - 30 =
    // 1250 and 720 - 40 = 680.
    r->Stretch({10, 20}, {30, 40});
    ExpectRect(r->CanvasRect(), {10, 20, 1250, 680});
}

TEST_F(RectTransformTest, PlaceSetsAnchorPositionSizeAndPivot) {
    auto* canvas = MakeCanvas({1280, 720});
    auto* r = MakeChild(canvas, "Button");
    // The anchor is the top-left corner (0, 720), and the offset puts the pivot at (20, 700). As
    // the pivot is the rectangle's own top-left corner, it reaches right to 120 and down to 660.
    r->Place({0, 1}, {20, -20}, {100, 40}, {0, 1});
    ExpectRect(r->CanvasRect(), {20, 660, 120, 700});
}

TEST_F(RectTransformTest, ChildrenAreLaidOutInTheirParentsRectangle) {
    auto* canvas = MakeCanvas({1280, 720});
    auto* panel = MakeChild(canvas, "Panel");
    panel->Place({0, 0}, {100, 100}, {400, 200}, {0, 0});
    auto* child = MakeChild(panel, "Child");
    // Anchor and pivot are both the top-right corner, so the child ends at the panel's corner
    // (500, 300) and not at the canvas's.
    child->Place({1, 1}, {0, 0}, {50, 50}, {1, 1});
    ExpectRect(child->CanvasRect(), {450, 250, 500, 300});
    ExpectRect(child->ParentRect(), {100, 100, 500, 300});
    // A plain object in between passes the rectangle through.
    auto* plain = world.CreateObject("Group", &panel->transform());
    auto* deep = plain->AddComponent<RectTransform>();
    // Without arguments there are no insets, so the result equals the rectangle it is laid out in.
    deep->Stretch();
    ExpectRect(deep->CanvasRect(), {100, 100, 500, 300});
}

TEST_F(RectTransformTest, TransformPositionAndScaleApplyAboutThePivotAndCarryDown) {
    auto* canvas = MakeCanvas({1280, 720});
    auto* popup = MakeChild(canvas, "Popup");
    popup->Place({.5f, .5f}, {0, 0}, {400, 200});
    auto* button = MakeChild(popup, "Button");
    button->Place({1, 1}, {0, 0}, {100, 50}, {1, 1});
    // The popup's pivot is its centre (640, 360), so halving 400 x 200 leaves 540..740 by
    // 310..410. The button shrinks with it to 50 x 25 and stays in the corner.
    popup->transform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(popup->CanvasRect(), {540, 310, 740, 410});
    ExpectRect(button->CanvasRect(), {690, 385, 740, 410});
    // Size gives the layout size before scaling; CanvasRect is the one that includes the scale.
    EXPECT_FLOAT_EQ(popup->Size().x, 400);
    // The scale goes back to 1 first, so the last check sees the shift alone: the centre moves to
    // (740, 350) at full size.
    popup->transform().SetLocalScale({1, 1, 1});
    popup->transform().SetLocalPosition({100, -10, 0});
    ExpectRect(popup->CanvasRect(), {540, 250, 940, 450});
}

TEST_F(RectTransformTest, OutsideAnyCanvasTheDefaultCanvasIsTheParent) {
    auto* loose = world.CreateObject("Loose")->AddComponent<RectTransform>();
    loose->Stretch();
    ExpectRect(loose->CanvasRect(), {0, 0, 1280, 720});
    // The rectangle is still laid out, but there is no canvas to return, so callers must expect
    // null.
    EXPECT_EQ(loose->RootCanvas(), nullptr);
}
