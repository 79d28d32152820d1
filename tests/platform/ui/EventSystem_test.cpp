// The event system: who takes a touch (topmost, canvas groups, non-interactable buttons,
// scroll-view clipping, canvas order), taps by name, drags, the joystick from the pointer and
// from the keys, and hotkeys of hold buttons.
#include <gtest/gtest.h>

#include <ostream>

#include "UiFixture.h"
#include "support/EngineFixture.h"

using namespace platform;
using testing_support::UiFixture;
using Type = PointerEvent::Type;

class EventSystemTest : public UiFixture {};

TEST_F(EventSystemTest, ATapClicksTheTopmostButtonOnly) {
    int below = 0, above = 0;
    MakeButton("Below", 100, 100, 200, 100, &below);
    MakeButton("Above", 150, 120, 50, 50, &above);
    // This point lies inside both buttons, and the one made later is on top. The next tap, at
    // (110, 110), is inside Below only, and the last one hits nothing.
    Tap(Screen(160, 130));
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    Tap(Screen(110, 110));
    EXPECT_EQ(below, 1);
    Tap(Screen(600, 600));
    EXPECT_EQ(above + below, 2);
}

TEST_F(EventSystemTest, ARaycastImageOverAButtonSwallowsTheTouch) {
    int clicks = 0;
    MakeButton("Button", 100, 100, 100, 100, &clicks);
    // The cover spans the whole canvas and is made after the button, so it lies above it.
    auto* cover = Box("Cover", 0, 0, 1280, 720);
    auto* image = cover->gameObject().AddComponent<Image>();
    Tap(Screen(150, 150));
    EXPECT_EQ(clicks, 0);
    // An image takes the touch even with no button on it; once it is no raycast target, the touch
    // reaches what lies beneath.
    image->raycastTarget = false;
    Tap(Screen(150, 150));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, APressReleasedOffTheButtonDoesNotClick) {
    int clicks = 0;
    auto* b = MakeButton("Button", 100, 100, 100, 100, &clicks);
    Pointer(Type::Down, Screen(150, 150));
    Frames(1);
    EXPECT_TRUE(b->IsPressed());
    // A click needs the release to land on the pressed button. This one is far outside, yet it
    // must still end the press.
    Pointer(Type::Up, Screen(500, 500));
    Frames(1);
    EXPECT_FALSE(b->IsPressed());
    EXPECT_EQ(clicks, 0);
}

// The flags are set on the group of an overlay; the two counts are the clicks expected on the
// button inside it and on the one beneath.
struct GroupCase {
    const char* what;
    bool interactable, blocksRaycasts, groupEnabled;
    int wantTop, wantBelow;
};
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.what; }

class CanvasGroupTest : public UiFixture, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(CanvasGroupTest, AGroupDecidesWhetherItsButtonsTakeTheTouch) {
    const GroupCase& c = GetParam();
    int below = 0, top = 0;
    MakeButton("Below", 100, 100, 200, 200, &below);
    auto* overlay = Box("Overlay", 0, 0, 1280, 720);
    auto* group = overlay->gameObject().AddComponent<CanvasGroup>();
    group->interactable = c.interactable;
    group->blocksRaycasts = c.blocksRaycasts;
    group->SetEnabled(c.groupEnabled);
    // Both buttons cover the same area, so the tap shows directly which of them received it.
    MakeButton("Top", 100, 100, 200, 200, &top, &overlay->gameObject());
    Tap(Screen(150, 150));
    EXPECT_EQ(top, c.wantTop);
    EXPECT_EQ(below, c.wantBelow);
}

// Turning off either flag makes the group's buttons transparent to touch, so the one below is
// clicked. In the last case both flags are off but the group itself is disabled, so they have no
// effect and the top button is clicked.
INSTANTIATE_TEST_SUITE_P(Groups, CanvasGroupTest,
                         ::testing::Values(GroupCase{"open", true, true, true, 1, 0},
                                           GroupCase{"not_interactable", false, true, true, 0, 1},
                                           GroupCase{"no_raycasts", true, false, true, 0, 1},
                                           GroupCase{"disabled_group", false, false, false, 1, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(EventSystemTest, ANonInteractableButtonNeitherClicksNorLetsTheTouchThrough) {
    int below = 0, locked = 0;
    MakeButton("Below", 100, 100, 200, 200, &below);
    auto* b = MakeButton("Locked", 100, 100, 200, 200, &locked);
    // This differs from a non-interactable group: a button locked by its own flag is still hit, so
    // it takes the touch and the button below gets nothing.
    b->interactable = false;
    Pointer(Type::Down, Screen(150, 150));
    Frames(1);
    EXPECT_FALSE(b->IsPressed());
    Pointer(Type::Up, Screen(150, 150));
    Frames(1);
    EXPECT_EQ(locked, 0);
    EXPECT_EQ(below, 0);
}

TEST_F(EventSystemTest, InactiveAndDisabledControlsAreNotHit) {
    int below = 0, top = 0;
    MakeButton("Below", 100, 100, 200, 200, &below);
    auto* b = MakeButton("Top", 100, 100, 200, 200, &top);
    b->gameObject().SetActive(false);
    Tap(Screen(150, 150));
    EXPECT_EQ(below, 1);
    b->gameObject().SetActive(true);
    b->SetEnabled(false);
    // The button's image has to be disabled as well, since an enabled raycast image would take the
    // touch by itself.
    b->gameObject().GetComponent<Image>()->SetEnabled(false);
    Tap(Screen(150, 150));
    EXPECT_EQ(below, 2);
    EXPECT_EQ(top, 0);
}

TEST_F(EventSystemTest, HigherSortingCanvasesAreOnTop) {
    int first = 0, second = 0;
    auto* other = world.CreateObject("Popups");
    // The button on the fixture's canvas is made last, so creation order alone would put it on
    // top. The sorting order of the canvas must come first.
    other->AddComponent<Canvas>()->sortingOrder = 5;
    MakeButton("OnPopups", 100, 100, 200, 200, &second, other);
    MakeButton("OnMain", 100, 100, 200, 200, &first);
    Tap(Screen(150, 150));
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
}

TEST_F(EventSystemTest, TapObjectTouchesTheTopmostObjectOfThatNameThroughTheNormalPath) {
    int hidden = 0, shown = 0, cover = 0;
    auto* a = MakeButton("buttonStart", 100, 100, 100, 100, &hidden);
    MakeButton("buttonStart", 400, 100, 100, 100, &shown);
    // Two buttons share this name; the one made later counts as topmost and is the one tapped.
    EXPECT_TRUE(events->TapObject("buttonStart"));
    Frames(1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 0);
    // Whatever covers the object takes the touch.
    MakeButton("Cover", 350, 50, 200, 200, &cover);
    // The touch goes to the centre of the named button, (450, 150). The cover spans 350 to 550 by
    // 50 to 250, so it is hit instead.
    events->TapObject("buttonStart");
    Frames(1);
    EXPECT_EQ(cover, 1);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(events->TapObject("nothing"));
    auto centre = events->CanvasCenterOf(a->gameObject());
    ASSERT_TRUE(centre);
    EXPECT_FLOAT_EQ(centre->x, 150);
    // Box positions count up from the bottom, while the returned centre counts down from the top
    // of a canvas 720 high.
    EXPECT_FLOAT_EQ(centre->y, 720 - 150);
}

TEST_F(EventSystemTest, CanvasesOfAnotherResolutionMapProportionally) {
    // The canvas now has twice the fixture's resolution. The button's centre at (300, 300) in
    // canvas units therefore maps to (150, 150), again measured from the bottom.
    canvas->referenceResolution = {2560, 1440};
    int clicks = 0;
    auto* b = MakeButton("Big", 200, 200, 200, 200, &clicks);
    auto centre = events->CanvasCenterOf(b->gameObject());
    ASSERT_TRUE(centre);
    EXPECT_FLOAT_EQ(centre->x, 150);
    EXPECT_FLOAT_EQ(centre->y, 720 - 150);
    // The centre is already in pointer coordinates, so it goes to Tap without passing through
    // Screen.
    Tap(*centre);
    EXPECT_EQ(clicks, 1);
    // An object without a rectangle has no centre, and the result is empty.
    EXPECT_FALSE(events->CanvasCenterOf(*world.CreateObject("NoRect")));
}

TEST_F(EventSystemTest, DraggingAScrollViewMovesItsContentAndCancelsThePress) {
    // The view covers 100 to 500 across and clips content that is 1200 wide. The item starts at
    // 120, so the press at 150 lands on it.
    auto* view = Box("View", 100, 100, 400, 200);
    auto* content = Box("Content", 0, 0, 1200, 200, &view->gameObject());
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    scroll->content = content;
    std::vector<std::string> journalOfDrags;
    scroll->onBeginDrag = [&] { journalOfDrags.push_back("begin"); };
    scroll->onEndDrag = [&] { journalOfDrags.push_back("end"); };
    int clicks = 0;
    auto* item = MakeButton("Item", 20, 20, 100, 100, &clicks, &content->gameObject());

    Pointer(Type::Down, Screen(150, 150));
    Frames(1);
    EXPECT_TRUE(item->IsPressed());
    Pointer(Type::Move, Screen(145, 150));  // under the threshold: still a press
    Frames(1);
    EXPECT_FALSE(scroll->IsDragging());
    // This is 50 units from the press, enough to begin a drag, where the 5 units before were not.
    Pointer(Type::Move, Screen(100, 150));
    Frames(1);
    EXPECT_TRUE(scroll->IsDragging());
    // Starting the drag takes the press away from the item, so the later release cannot click it.
    EXPECT_FALSE(item->IsPressed());
    Pointer(Type::Up, Screen(50, 160));
    Frames(1);
    EXPECT_FALSE(scroll->IsDragging());
    EXPECT_EQ(clicks, 0);
    // The whole way from the press counts, including the last stretch given only by the release:
    // 50 - 150 = -100.
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -100);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);  // horizontal only
    EXPECT_EQ(journalOfDrags, (std::vector<std::string>{"begin", "end"}));

    // A tap on an item still clicks it.
    Tap(Screen(110, 150));
    // The item has moved with the content and now spans 20 to 120. The tap at 110 is on the strip
    // still visible, since the view begins at 100.
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ContentOutsideAScrollViewIsNotHit) {
    auto* view = Box("View", 100, 100, 200, 200);
    auto* content = Box("Content", 0, 0, 800, 200, &view->gameObject());
    view->gameObject().AddComponent<ScrollRect>()->content = content;
    int clicks = 0, under = 0;
    MakeButton("Under", 500, 100, 100, 100, &under);
    // In canvas terms this button lies at 500 to 600, exactly over Under but outside the view,
    // which ends at 300. Being made later would put it on top, so only the clipping lets Under
    // have the tap.
    MakeButton("PageTwo", 400, 0, 100, 100, &clicks, &content->gameObject());
    Tap(Screen(550, 150));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(under, 1);
}

TEST_F(EventSystemTest, APointerHeldOnTheJoystickDeflectsItUntilReleased) {
    auto* pad = Box("Joystick", 100, 100, 200, 200);
    auto* stick = pad->gameObject().AddComponent<Joystick>();
    // The deflection is the distance from the centre divided by this radius: 25 / 50 = 0.5 for the
    // first touch. The move to 100 above the centre would give 2 and is clamped to 1.
    stick->radius = 50;
    int starts = 0, ends = 0, moves = 0;
    stick->onMoveStart = [&] { ++starts; };
    stick->onMoveEnd = [&] { ++ends; };
    stick->onMove = [&] { ++moves; };

    Pointer(Type::Down, Screen(225, 200));  // centre (200, 200), half a radius right
    Frames(1);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0);
    Pointer(Type::Move, Screen(200, 300));  // far above: clamped to the unit circle
    Frames(3);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0);
    EXPECT_FLOAT_EQ(stick->Vertical(), 1);
    EXPECT_EQ(starts, 1);
    // onMove runs in every frame with a deflection, even while the pointer rests: one frame after
    // the press and three after the move.
    EXPECT_EQ(moves, 4);
    Pointer(Type::Up, Screen(200, 300));
    Frames(1);
    EXPECT_EQ(stick->Axis(), (Vec2{0, 0}));
    EXPECT_EQ(ends, 1);
}

TEST_F(EventSystemTest, ArrowsAndWasdDeflectEveryActiveJoystick) {
    auto* a = Box("StickA", 100, 100, 100, 100)->gameObject().AddComponent<Joystick>();
    auto* b = Box("StickB", 400, 100, 100, 100)->gameObject().AddComponent<Joystick>();
    auto* hidden = Box("StickC", 700, 100, 100, 100)->gameObject().AddComponent<Joystick>();
    // An inactive stick must be left alone by the keys.
    hidden->gameObject().SetActive(false);
    int ends = 0;
    a->onMoveEnd = [&] { ++ends; };

    world.InputState().QueueKey(Key::Up, true);
    Frames(1);
    // One key drives both active sticks, with no pointer on either of them.
    EXPECT_EQ(a->Axis(), (Vec2{0, 1}));
    EXPECT_EQ(b->Axis(), (Vec2{0, 1}));
    EXPECT_EQ(hidden->Axis(), (Vec2{0, 0}));
    world.InputState().QueueKey(Key::D, true);
    Frames(1);
    // Up and right together would be (1, 1); scaled to length 1, each part is about 0.7071.
    EXPECT_NEAR(a->Horizontal(), 0.7071f, 1e-4);
    EXPECT_NEAR(a->Vertical(), 0.7071f, 1e-4);
    world.InputState().QueueKey(Key::Up, false);
    world.InputState().QueueKey(Key::D, false);
    Frames(1);
    EXPECT_EQ(a->Axis(), (Vec2{0, 0}));
    // Both keys were let go in the same frame, which must count as one end.
    EXPECT_EQ(ends, 1);
    // With the keys idle, an axis set by a script stays.
    a->SetAxis({-1, 0});
    Frames(3);
    EXPECT_EQ(a->Axis(), (Vec2{-1, 0}));
    a->onMoveEnd = nullptr;  // the stick is released at teardown, after ends is gone
}

TEST_F(EventSystemTest, AHotkeyPressesAndReleasesItsHoldButton) {
    auto* hold = Box("ButtonFire", 100, 100, 100, 100)->gameObject().AddComponent<HoldButton>();
    hold->hotkey = Key::Space;
    std::vector<std::string> calls;
    hold->onPress = [&] { calls.push_back("press"); };
    hold->onRelease = [&] { calls.push_back("release"); };
    world.InputState().QueueKey(Key::Space, true);
    // The key stays down for three frames, yet the press is reported only once.
    Frames(3);
    EXPECT_TRUE(hold->IsHeld());
    world.InputState().QueueKey(Key::Space, false);
    Frames(1);
    EXPECT_FALSE(hold->IsHeld());
    EXPECT_EQ(calls, (std::vector<std::string>{"press", "release"}));
}

TEST_F(EventSystemTest, AHoldButtonHeldByItsHotkeyAndAFingerIsReleasedWhenBothHaveLetGo) {
    auto* hold = Box("ButtonFire", 100, 100, 100, 100)->gameObject().AddComponent<HoldButton>();
    hold->hotkey = Key::Space;
    int releases = 0;
    hold->onRelease = [&] { ++releases; };
    using Type = PointerEvent::Type;
    // The two orders mirror each other, so neither the key nor the finger may end the hold on its
    // own.
    struct Order {
        const char* name;
        bool keyLetGoFirst;
    };
    for (Order order : {Order{"key first", true}, Order{"finger first", false}}) {
        // Both rounds use the same button and counter, so the count starts again here.
        releases = 0;
        world.InputState().QueueKey(Key::Space, true);
        Pointer(Type::Down, Screen(150, 150));
        // Key and finger now both hold the button, with the finger at its centre.
        Frames(2);
        ASSERT_TRUE(hold->IsHeld()) << order.name;
        if (order.keyLetGoFirst)
            world.InputState().QueueKey(Key::Space, false);
        else
            Pointer(Type::Up, Screen(150, 150));
        Frames(2);
        EXPECT_TRUE(hold->IsHeld()) << order.name << ": the other still holds it";
        EXPECT_EQ(releases, 0) << order.name;
        if (order.keyLetGoFirst)
            Pointer(Type::Up, Screen(150, 150));
        else
            world.InputState().QueueKey(Key::Space, false);
        Frames(2);
        EXPECT_FALSE(hold->IsHeld()) << order.name;
        // Letting go of the second one releases the button, and the release is reported exactly
        // once.
        EXPECT_EQ(releases, 1) << order.name;
    }
}

TEST_F(EventSystemTest, InstallReturnsTheWorldsOneEventSystem) {
    // Installing again must return the event system the fixture already uses, not add a second one
    // that would handle the same input.
    EXPECT_EQ(&EventSystem::Install(world), events);
    EXPECT_EQ(world.Service<EventSystem>(), events);
    // Its object outlives a scene load, so the one event system goes on serving the scenes that
    // follow.
    EXPECT_TRUE(events->gameObject().survivesSceneLoad());
}
