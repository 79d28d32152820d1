// Focus navigation of the event system: which buttons make the layer, where the first focus
// goes and where it returns, moves by direction, presses, the back key, refused presses, taps,
// and the stick that takes the keys in play.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/InputShown.h"

using namespace platform;
using testing_support::UiFixture;

// Counts the frames in which a game component, running after the event system, sees the key go
// down.
class FocusKeyWatch : public Component {
public:
    Key key = Key::Escape;
    int seen = 0;
    // A key the event system has consumed no longer reads as down here, so a count that stays put
    // means the interface took the press.
    void Update() override { seen += world().InputState().GetKeyDown(key) ? 1 : 0; }
};

class FocusNavigation : public UiFixture {
protected:
    FocusKeyWatch* Watch(Key key) {
        auto* w = world.CreateObject("Watch")->AddComponent<FocusKeyWatch>();
        w->key = key;
        return w;
    }
    // Down and up each get a frame of their own, so the next Press of the same key is a new press
    // and not a held one. Two frames pass per call, and the checks after it see the state once the
    // key is up.
    void Press(Key key, Device from = Device::Keyboard) {
        world.InputState().QueueKey(key, true, from);
        Frames(1);
        world.InputState().QueueKey(key, false, from);
        Frames(1);
    }
    // A full-screen dim backdrop and a card of buttons over it: a popup.
    GameObject* Popup(const char* name) {
        // The box starts at 0, 0, so buttons made as its children keep the same coordinates as
        // buttons on the screen.
        auto* backdrop = Box(name, 0, 0, 1280, 720);
        backdrop->gameObject().AddComponent<Image>();
        return &backdrop->gameObject();
    }
    // Each button adds to the slot it was given. The fixture is built anew for each test, so the
    // counts start at zero.
    int clicks[8] = {};
};

TEST_F(FocusNavigation, TheFirstButtonTakesTheFocusUnlessOnePrefersIt) {
    auto* a = MakeButton("A", 100, 500, 100, 60, &clicks[0]);
    auto* b = MakeButton("B", 100, 400, 100, 60, &clicks[1]);
    Frames(1);
    EXPECT_EQ(events->Focused(), a);
    a->gameObject().SetActive(false);
    b->gameObject().SetActive(false);
    MakeButton("C", 100, 300, 100, 60, &clicks[2]);
    auto* d = MakeButton("D", 100, 200, 100, 60, &clicks[3]);
    // C was made first and would win by order; the preference is set before the frame in which the
    // focus is chosen, and that frame picks D.
    d->preferFocus = true;
    Frames(1);
    EXPECT_EQ(events->Focused(), d);
}

TEST_F(FocusNavigation, KeysAndThePadMoveToTheNearestButtonInThatDirection) {
    // A 3 x 2 grid, 200 px apart, and one button off to the right between the rows.
    Button* grid[2][3];
    // Columns start at x 100, 300 and 500, rows at y 500 and 300. The y axis points up, so row 1
    // lies below row 0. One shared slot is enough, since only the total of clicks is checked.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            grid[r][c] = MakeButton("G", 100.0f + 200 * c, 500.0f - 200 * r, 100, 60, &clicks[0]);
    // Its centre is at height 380, which is 50 from the lower row's 330 and 150 from the upper
    // row's 530. That is why Left from here returns to the lower row.
    auto* side = MakeButton("Side", 900, 350, 100, 60, &clicks[1]);
    Frames(1);
    ASSERT_EQ(events->Focused(), grid[0][0]);
    // The steps make one walk: each starts at the button the step before it reached, so their
    // order matters. The letter keys D, W, A and S are mixed in to show that they move like the
    // arrows.
    struct Step {
        Key key;
        Device from;
        Button* want;
    } steps[] = {
        {Key::Right, Device::Keyboard, grid[0][1]}, {Key::D, Device::Keyboard, grid[0][2]},
        {Key::Down, Device::Gamepad, grid[1][2]},   {Key::Right, Device::Keyboard, side},
        {Key::Left, Device::Keyboard, grid[1][2]},  {Key::W, Device::Keyboard, grid[0][2]},
        {Key::Up, Device::Keyboard, grid[0][2]},  // nothing above: the focus stays
        {Key::A, Device::Keyboard, grid[0][1]},     {Key::S, Device::Keyboard, grid[1][1]},
    };
    for (auto& s : steps) {
        Press(s.key, s.from);
        EXPECT_EQ(events->Focused(), s.want) << "after key " << static_cast<int>(s.key);
    }
    EXPECT_EQ(clicks[0] + clicks[1], 0) << "moving presses nothing";
}

TEST_F(FocusNavigation, TheStickMovesLikeTheDPadOncePerDeflection) {
    auto* a = MakeButton("A", 100, 500, 100, 60, &clicks[0]);
    auto* b = MakeButton("B", 300, 500, 100, 60, &clicks[1]);
    auto* c = MakeButton("C", 500, 500, 100, 60, &clicks[2]);
    Frames(1);
    ASSERT_EQ(events->Focused(), a);
    world.InputState().QueueStick({0.9f, 0.1f});
    Frames(3);
    EXPECT_EQ(events->Focused(), b) << "a held stick moves one step";
    // The stick has to fall back towards the middle before it can step again. Without this frame
    // the full deflection below would only continue the first one, and the focus would stay on B.
    world.InputState().QueueStick({0.2f, 0});
    Frames(1);
    world.InputState().QueueStick({1, 0});
    Frames(1);
    EXPECT_EQ(events->Focused(), c);
    EXPECT_EQ(world.InputState().LastDevice(), Device::Gamepad);
}

TEST_F(FocusNavigation, EnterSpaceAndPadAPressTheFocusedButton) {
    MakeButton("A", 100, 500, 100, 60, &clicks[0]);
    auto* space = Watch(Key::Space);
    Frames(1);
    Press(Key::Enter);
    Press(Key::Space);
    // The pad button counts as it goes down, so the third click arrives without a release.
    world.InputState().QueuePadButton(PadButton::A, true);
    Frames(1);
    EXPECT_EQ(clicks[0], 3);
    EXPECT_EQ(space->seen, 0) << "a press answered is consumed for the frame";
}

TEST_F(FocusNavigation, APopupOverTheScreenTakesTheFocusAndGivesItBackWhenItCloses) {
    MakeButton("Screen1", 100, 500, 100, 60, &clicks[0]);
    auto* second = MakeButton("Screen2", 300, 500, 100, 60, &clicks[1]);
    Frames(1);
    // The focus is moved off the first button on purpose. Otherwise a return to the remembered
    // button could not be told from a fresh choice of the first one.
    Press(Key::Right);
    ASSERT_EQ(events->Focused(), second);
    auto* popup = Popup("Popup");
    auto* yes = MakeButton("Yes", 500, 300, 100, 60, &clicks[2], popup);
    auto* no = MakeButton("No", 500, 200, 100, 60, &clicks[3], popup);
    Frames(1);
    EXPECT_EQ(events->Focused(), yes) << "the screen beneath is covered";
    EXPECT_EQ(events->FocusLayer(), (std::vector<Button*>{yes, no}));
    Press(Key::Down);
    // Down has moved the focus from Yes to No, so Enter adds to slot 3, while Screen2, which held
    // the focus before the popup, gets nothing.
    Press(Key::Enter);
    EXPECT_EQ(clicks[3], 1);
    EXPECT_EQ(clicks[1], 0);
    popup->SetActive(false);
    Frames(1);
    EXPECT_EQ(events->Focused(), second) << "back where it was before the popup";
}

TEST_F(FocusNavigation, TheLastInteractiveCanvasGroupIsTheLayerEvenWithoutABackdrop) {
    auto* screen = MakeButton("Screen", 100, 500, 100, 60, &clicks[0]);
    // The card does not overlap the Screen button, so it is the group itself, and not anything
    // being covered, that makes the layer.
    auto* card = Box("Card", 600, 200, 300, 300);
    auto* group = card->gameObject().AddComponent<CanvasGroup>();
    auto* ok = MakeButton("Ok", 50, 50, 100, 60, &clicks[1], &card->gameObject());
    Frames(1);
    EXPECT_EQ(events->FocusLayer(), (std::vector<Button*>{ok}));
    group->interactable = false;
    Frames(1);
    EXPECT_EQ(events->FocusLayer(), (std::vector<Button*>{screen})) << "a group that refuses input is no layer";
}

TEST_F(FocusNavigation, TheBackKeyPressesTheLayersBackButtonAndIsConsumed) {
    MakeButton("Other", 100, 500, 100, 60, &clicks[0]);
    auto* back = MakeButton("Close", 300, 500, 100, 60, &clicks[1]);
    auto* escape = Watch(Key::Escape);
    Frames(1);
    // The key is queued by hand because only its way down matters here; it stays down until the
    // release below.
    world.InputState().QueueKey(Key::Escape, true);
    Frames(1);
    EXPECT_EQ(clicks[1], 0) << "no back button in the layer: Escape is left to the screen";
    EXPECT_EQ(escape->seen, 1);
    world.InputState().QueueKey(Key::Escape, false);
    // The frame after this handles the release and the new back button together, so the pad's B
    // that follows is a fresh press.
    back->isBack = true;
    Frames(1);
    world.InputState().QueuePadButton(PadButton::B, true);
    Frames(1);
    EXPECT_EQ(clicks[1], 1);
    EXPECT_EQ(escape->seen, 1) << "answered by the back button: consumed";
    // The release of B and the press of Back fall into one frame, and Back still counts as a new
    // press, which gives the second click.
    world.InputState().QueuePadButton(PadButton::B, false);
    world.InputState().QueuePadButton(PadButton::Back, true);
    Frames(1);
    EXPECT_EQ(clicks[1], 2);
    // The back key goes to the button marked for it and not to the first button of the layer.
    EXPECT_EQ(clicks[0], 0);
}

TEST_F(FocusNavigation, ALockedButtonTakesTheFocusButOnlyRefuses) {
    int refused = 0;
    auto* open = MakeButton("Open", 100, 500, 100, 60, &clicks[0]);
    auto* locked = MakeButton("Locked", 300, 500, 100, 60, &clicks[1]);
    auto* dead = MakeButton("Dead", 500, 500, 100, 60, &clicks[2]);
    locked->interactable = false;
    // This handler is what sets Locked apart from Dead. Both are not interactable, but a button
    // that can answer a refusal stays in the focus layer.
    locked->onRefused = [&] { ++refused; };
    dead->interactable = false;
    Frames(1);
    EXPECT_EQ(events->FocusLayer(), (std::vector<Button*>{open, locked})) << "a plain disabled button is skipped";
    Press(Key::Right);
    ASSERT_EQ(events->Focused(), locked);
    Press(Key::Enter);
    EXPECT_EQ(refused, 1);
    // The point is the button's centre: 300 + 50 and 500 + 30.
    Tap(Screen(350, 530));
    EXPECT_EQ(refused, 2) << "a tap refuses too";
    EXPECT_EQ(clicks[1], 0);
}

TEST_F(FocusNavigation, ATapMovesTheFocusToTheButtonTapped) {
    MakeButton("A", 100, 500, 100, 60, &clicks[0]);
    auto* b = MakeButton("B", 100, 100, 100, 60, &clicks[1]);
    Frames(1);
    Tap(Screen(150, 130));
    EXPECT_EQ(events->Focused(), b);
    EXPECT_EQ(clicks[1], 1);
    EXPECT_EQ(world.InputState().LastDevice(), Device::Pointer);
}

TEST_F(FocusNavigation, AGridHintDecidesAMoveBeforeTheNearestButton) {
    auto* a = MakeButton("A", 100, 500, 100, 60, &clicks[0]);
    auto* b = MakeButton("B", 300, 500, 100, 60, &clicks[1]);
    int asked = 0;
    // The hint answers only Left; null hands the move back to the search by distance. B lies to
    // the right of A, so a move left from A can reach it only through the hint.
    a->onNavigate = [&](NavDirection d) -> Button* {
        ++asked;
        return d == NavDirection::Left ? b : nullptr;
    };
    Frames(1);
    Press(Key::Left);
    EXPECT_EQ(events->Focused(), b) << "the hint wraps round";
    Press(Key::Left);
    Press(Key::Right);
    EXPECT_EQ(events->Focused(), b) << "the hint declined: the nearest to the right is b";
    // The first Left asks A's hint. The second starts from B, which has none, and goes to A. Right
    // then asks A again, so the hint is asked twice in three moves.
    EXPECT_EQ(asked, 2);
}

TEST_F(FocusNavigation, AStickInTheLayerTakesTheKeysAndNothingHasTheFocus) {
    MakeButton("Pause", 100, 600, 100, 60, &clicks[0]);
    auto* area = Box("Stick", 100, 100, 200, 200);
    area->gameObject().AddComponent<Image>();
    auto* stick = area->gameObject().AddComponent<Joystick>();
    Frames(1);
    EXPECT_EQ(events->Focused(), nullptr);
    // Both keys go down in one frame: Right pushes the stick fully over, and Enter leaves Pause
    // alone, since no button has the focus.
    world.InputState().QueueKey(Key::Right, true);
    world.InputState().QueueKey(Key::Enter, true);
    Frames(1);
    EXPECT_EQ(stick->Horizontal(), 1);
    EXPECT_EQ(clicks[0], 0);
    world.InputState().QueueKey(Key::Right, false);
    // With the stick hidden the layer holds only buttons, so Pause may take the focus.
    area->gameObject().SetActive(false);
    Frames(1);
    EXPECT_NE(events->Focused(), nullptr) << "out of play the buttons take the focus again";
}

TEST_F(FocusNavigation, TouchControlsHideForKeysAndThePadAndComeBackAtATouch) {
    auto* area = Box("Controls", 100, 100, 200, 200);
    area->gameObject().AddComponent<Image>();
    auto* group = area->gameObject().AddComponent<CanvasGroup>();
    area->gameObject().AddComponent<PointerOnlyGroup>();
    auto* stick = area->gameObject().AddComponent<Joystick>();
    Frames(1);
    EXPECT_EQ(group->alpha, 1) << "shown until a key is used";
    Press(Key::Up);
    EXPECT_EQ(group->alpha, 0);
    // The area runs from 100 to 300 both ways, with its centre at 200, 200. A touch at x 250 is
    // right of the centre, hence the positive reading, and it gets through although the group's
    // alpha is 0.
    world.InputState().QueuePointer({PointerEvent::Type::Down, Screen(250, 200)});
    Frames(1);
    EXPECT_EQ(group->alpha, 1) << "the first touch works on the hidden stick and shows it";
    EXPECT_GT(stick->Horizontal(), 0);
    world.InputState().QueuePointer({PointerEvent::Type::Up, Screen(250, 200)});
    // The finger's release waits in the queue and is handled in the same frame as this key. The
    // pad hides the controls just as the keyboard did.
    Press(Key::Space, Device::Gamepad);
    EXPECT_EQ(group->alpha, 0);
}

TEST_F(FocusNavigation, TheControlsHintNamesTheDeviceInUse) {
    auto* label = Box("Hint", 0, 0, 600, 40)->gameObject().AddComponent<Text>();
    auto* hint = label->gameObject().AddComponent<ControlsHint>();
    hint->keyboardText = "keys";
    hint->gamepadText = "pad";
    Frames(1);
    EXPECT_EQ(label->text, "keys") << "the pointer shows the keyboard's hint when it has none of its own";
    // The device sent with the key decides the hint, not the key itself: Escape from the pad shows
    // the pad's text, and Enter from the keyboard switches back.
    Press(Key::Escape, Device::Gamepad);
    EXPECT_EQ(label->text, "pad");
    Press(Key::Enter);
    EXPECT_EQ(label->text, "keys");
}

// The focus stays where the player is: a button that becomes unavailable hands the focus to the
// nearest available one of its layer and takes it back when it is available again; a layer with
// nothing available keeps the keys (nothing beneath hears Enter) and its focus for later.
TEST_F(FocusNavigation, AnUnavailableButtonLendsTheFocusToItsNearestNeighbourAndTakesItBack) {
    auto* beneath = MakeButton("Beneath", 100, 600, 100, 60, &clicks[0]);
    auto* panel = Box("Panel", 400, 100, 600, 400);
    // The panel has neither a backdrop nor a canvas group, so this component alone makes it a
    // layer.
    panel->gameObject().AddComponent<InputLayer>();
    // Children are placed from the panel's corner at 400, 100. From Draw, Near is 150 to the
    // right, while Far is 400 to the right and 250 up, so Near is the one to stand in.
    auto* draw = MakeButton("Draw", 50, 50, 100, 60, &clicks[1], &panel->gameObject());
    auto* near = MakeButton("Near", 200, 50, 100, 60, &clicks[2], &panel->gameObject());
    auto* far = MakeButton("Far", 450, 300, 100, 60, &clicks[3], &panel->gameObject());
    draw->preferFocus = true;
    auto* enter = Watch(Key::Enter);
    Frames(1);
    ASSERT_EQ(events->Focused(), draw);
    EXPECT_EQ(events->FocusLayer(), (std::vector<Button*>{draw, near, far})) << "the panel is a layer of its own";

    draw->interactable = false;
    Frames(1);
    EXPECT_EQ(events->Focused(), near) << "the nearest available button of the panel";
    draw->interactable = true;
    Frames(1);
    EXPECT_EQ(events->Focused(), draw) << "back when it returns";

    for (Button* b : {draw, near, far}) b->interactable = false;
    // The buttons go out and Enter comes down in the same frame, so the key meets a layer that has
    // only just lost its last available button.
    Press(Key::Enter);
    EXPECT_EQ(events->Focused(), nullptr) << "nothing available: nothing framed";
    EXPECT_EQ(enter->seen, 0) << "the panel keeps the keys while its buttons are out";
    EXPECT_EQ(clicks[0], 0) << "and nothing beneath is pressed";
    for (Button* b : {draw, near, far}) b->interactable = true;
    Frames(1);
    // Draw gets the focus because the layer still remembers it, even after a stretch in which
    // nothing was focused.
    EXPECT_EQ(events->Focused(), draw);

    draw->gameObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(events->Focused(), near) << "hidden while its panel stays: the nearest stands in";
    draw->gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(events->Focused(), draw);

    // This time the player moves to Near, so the focus is really there and not lent.
    Press(Key::Right);
    EXPECT_EQ(events->Focused(), near);
    panel->gameObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(events->Focused(), beneath) << "the panel closed: the screen beneath takes the focus";
}

// What the keys do follows the topmost layer's kind: a Play layer gives them to the game, a
// BackOnly layer takes every one and answers only the back key.
TEST_F(FocusNavigation, ALayersKindDecidesWhoHearsTheKeys) {
    auto* hud = Box("Hud", 0, 0, 1280, 720);
    // Play is set on the whole HUD, so its Pause button cannot be reached by keys even though it
    // is available.
    hud->gameObject().AddComponent<InputLayer>()->keys = InputLayerKeys::Play;
    MakeButton("Pause", 100, 600, 100, 60, &clicks[0], &hud->gameObject());
    auto* space = Watch(Key::Space);
    Frames(1);
    EXPECT_EQ(events->KeysNow(), InputLayerKeys::Play);
    Press(Key::Space);
    Press(Key::Enter);
    EXPECT_EQ(events->Focused(), nullptr);
    EXPECT_EQ(clicks[0], 0) << "in play no key presses the interface";
    EXPECT_EQ(space->seen, 1) << "fire reaches the game";

    auto* ad = Popup("Ad");
    ad->AddComponent<InputLayer>()->keys = InputLayerKeys::BackOnly;
    auto* body = MakeButton("AdBody", 400, 200, 400, 300, &clicks[1], ad);
    // The ad's body can still be clicked but takes no focus; its own slot shows whether a key
    // pressed it by mistake.
    body->skipFocus = true;
    auto* close = MakeButton("AdClose", 1100, 600, 80, 80, &clicks[2], ad);
    close->isBack = true;
    auto* escape = Watch(Key::Escape);
    Frames(1);
    EXPECT_EQ(events->KeysNow(), InputLayerKeys::BackOnly);
    // Space had been seen once before the ad opened, so a count still at 1 means that none of
    // these presses got through.
    for (Key k : {Key::Space, Key::Enter, Key::Right}) Press(k, Device::Gamepad);
    EXPECT_EQ(space->seen, 1) << "nothing reaches the game under the ad";
    EXPECT_EQ(clicks[1] + clicks[2], 0);
    Press(Key::Escape, Device::Gamepad);
    EXPECT_EQ(clicks[2], 1) << "the back key closes it";
    EXPECT_EQ(escape->seen, 0);
}

// A back key that meets a layer just opened over the screen does nothing until the layer has
// been up for its back button's delay; a tap is never delayed.
TEST_F(FocusNavigation, ABackButtonsDelayHoldsTheBackKeyOnly) {
    auto* popup = Popup("Offer");
    popup->AddComponent<InputLayer>();
    MakeButton("Accept", 500, 300, 100, 60, &clicks[0], popup);
    auto* decline = MakeButton("Decline", 500, 200, 100, 60, &clicks[1], popup);
    decline->isBack = true;
    // The delay counts from when the layer came up. The first Escape arrives a frame later, well
    // inside it.
    decline->backDelay = 1;
    auto* escape = Watch(Key::Escape);
    Frames(1);
    Press(Key::Escape);
    EXPECT_EQ(clicks[1], 0);
    EXPECT_EQ(escape->seen, 0) << "taken, not passed to the screen beneath";
    // This second, added to the frames already run, takes the layer past its delay.
    Seconds(1);
    Press(Key::Escape);
    // Exactly one click: the Escape refused earlier was dropped, not kept to fire once the delay
    // ran out.
    EXPECT_EQ(clicks[1], 1);
}
