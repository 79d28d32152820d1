// The bindings' rules: a key taken is swapped, never bound twice; what the game hears of a key
// in play and in a menu; a key held across a change of bindings lets go of what it pressed; the
// hint text follows the bindings; a stored window is kept on a display that exists.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Input.h"
#include "platform/KeyBindings.h"
#include "platform/sdl/WindowPlace.h"
#include "platform/ui/InputShown.h"

using namespace platform;

namespace {

// Bindings decide which key the game hears when a physical key or pad button goes down, and these
// tests check that translation alone, then inside Input. KeyBindings holds the assignments, Input
// applies the set given to SetBindings as events are processed, and ControlsHint::Fill reads the
// same set to write the hint text. The window placement test at the end is separate: a plain
// function from a stored rectangle and a list of displays to a rectangle.
TEST(KeyBindings, ATakenKeyIsSwappedAndNeverBoundTwice) {
    KeyBindings b;
    // Bind returns the action that had the key and was given the old one in exchange, or nothing
    // when no other action was touched.
    EXPECT_EQ(b.Bind(KeyAction::Fire, Key::X), std::nullopt);
    EXPECT_EQ(b.KeyOf(KeyAction::Fire), Key::X);
    // Pause's P goes to fire; pause takes fire's X.
    EXPECT_EQ(b.Bind(KeyAction::Fire, Key::P), KeyAction::Pause);
    EXPECT_EQ(b.KeyOf(KeyAction::Fire), Key::P);
    EXPECT_EQ(b.KeyOf(KeyAction::Pause), Key::X);
    EXPECT_EQ(b.Bind(KeyAction::Fire, Key::P), std::nullopt) << "the same key again changes nothing";
    // A refused key also returns nothing, so the result alone does not tell a refusal from a plain
    // change; KeyOf does.
    EXPECT_EQ(b.Bind(KeyAction::Back, Key::F11), std::nullopt);
    EXPECT_EQ(b.KeyOf(KeyAction::Back), Key::Escape) << "F11 stays the fullscreen key";
    EXPECT_EQ(b.BindPad(PadAction::Fire, PadButton::B), PadAction::Back);
    EXPECT_EQ(b.PadButtonOf(PadAction::Fire), PadButton::B);
    // Fire's default A went to Back in exchange for B, the same swap as with keys.
    EXPECT_EQ(b.PadButtonOf(PadAction::Back), PadButton::A);
    EXPECT_EQ(KeyBindings(), (KeyBindings{})) << "the defaults are one set";
}

// The game listens for the default keys, so a bound action is heard as its default: with fire on
// X, pressing X is heard as Space. Key::Count means the press is heard as nothing. The play flag
// picks between the rules for play and those for a menu.
struct HeardCase {
    const char* name;
    std::function<void(KeyBindings&)> bind;
    Key pressed;
    bool play;
    Key heard;
};

TEST(KeyBindings, WhatTheGameHearsInPlayAndInAMenu) {
    const std::vector<HeardCase> cases = {
        {"defaults: every old key is itself", [](KeyBindings&) {}, Key::P, true, Key::P},
        {"defaults: WASD drive", [](KeyBindings&) {}, Key::W, true, Key::W},
        {"defaults: a new key is nothing", [](KeyBindings&) {}, Key::X, true, Key::Count},
        {"fire on X: X fires", [](KeyBindings& b) { b.Bind(KeyAction::Fire, Key::X); }, Key::X, true, Key::Space},
        {"fire on X: Space is nothing", [](KeyBindings& b) { b.Bind(KeyAction::Fire, Key::X); }, Key::Space, true,
         Key::Count},
        {"fire on Up: Up fires in play", [](KeyBindings& b) { b.Bind(KeyAction::Fire, Key::Up); }, Key::Up, true,
         Key::Space},
        {"fire on Up: Up still moves up a menu", [](KeyBindings& b) { b.Bind(KeyAction::Fire, Key::Up); }, Key::Up,
         false, Key::Up},
        {"back on Backspace: Escape still goes back in a menu",
         [](KeyBindings& b) { b.Bind(KeyAction::Back, Key::Backspace); }, Key::Escape, false, Key::Escape},
        {"back on Backspace: Escape is nothing in play",
         [](KeyBindings& b) { b.Bind(KeyAction::Back, Key::Backspace); }, Key::Escape, true, Key::Count},
        {"drive up on W: W drives up", [](KeyBindings& b) { b.Bind(KeyAction::DriveUp, Key::W); }, Key::W, true,
         Key::Up},
    };
    for (const auto& c : cases) {
        // Each case starts from the defaults, so a binding made by one cannot leak into the next.
        KeyBindings b;
        c.bind(b);
        EXPECT_EQ(b.GameKeyOf(c.pressed, c.play), c.heard) << c.name;
    }
}

TEST(KeyBindings, AKeyHeldAcrossAChangeLetsGoOfWhatItPressed) {
    Input in;
    KeyBindings fireOnX;
    fireOnX.Bind(KeyAction::Fire, Key::X);
    in.SetBindings(fireOnX);
    in.SetPlayKeys(true);
    in.QueueKey(Key::X, true);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKey(Key::Space));
    // Under the defaults X means nothing. If the release were translated with the new set, it
    // would reach no key and Space would stay down; the release has to follow what the press was
    // translated to.
    in.SetBindings(KeyBindings());
    in.QueueKey(Key::X, false);
    in.BeginFrame();
    EXPECT_FALSE(in.GetKey(Key::Space)) << "X let go of the fire it pressed";

    // A pad's button too: pressed as Enter (A, not fire), released after A became fire.
    KeyBindings fireOnX2;
    // Fire leaves A for X, which is why A is heard as Enter below.
    fireOnX2.BindPad(PadAction::Fire, PadButton::X);
    in.SetBindings(fireOnX2);
    in.QueuePadButton(PadButton::A, true);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKey(Key::Enter));
    in.SetBindings(KeyBindings());
    in.QueuePadButton(PadButton::A, false);
    in.BeginFrame();
    EXPECT_FALSE(in.GetKey(Key::Enter));
    // With the defaults back, A means fire, but its release must lift the Enter it pressed and not
    // touch Space.
    EXPECT_FALSE(in.GetKey(Key::Space));
}

TEST(KeyBindings, ACapturedKeyReachesNothing) {
    Input in;
    // Arms the capture for one key: the next press is handed to TakeCapturedKey, and capturing
    // ends with it.
    in.CaptureKey();
    in.QueueKey(Key::X, true);
    in.BeginFrame();
    EXPECT_EQ(in.TakeCapturedKey(), Key::X);
    EXPECT_FALSE(in.Capturing());
    // The captured key's release arrives after the capture is over, together with a normal press
    // that must get through.
    in.QueueKey(Key::X, false);
    in.QueueKey(Key::Space, true);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKey(Key::Space)) << "only the one key is taken";
    in.CapturePadButton();
    in.QueuePadButton(PadButton::Y, true);
    in.BeginFrame();
    EXPECT_EQ(in.TakeCapturedPadButton(), PadButton::Y);
}

TEST(ControlsHint, TheTextFollowsTheBindings) {
    const std::string text = "{drive} drive   {fire} fire   {back} resume   {pause} pause   {PADFIRE}";
    KeyBindings b;
    EXPECT_EQ(ControlsHint::Fill(text, b), "Arrows/WASD drive   Space fire   Esc resume   P pause   A");
    b.Bind(KeyAction::Fire, Key::X);
    // Fire has just moved to X, so Space is free and no swap takes place.
    b.Bind(KeyAction::Pause, Key::Space);
    b.BindPad(PadAction::Fire, PadButton::RightShoulder);
    EXPECT_EQ(ControlsHint::Fill(text, b), "Arrows/WASD drive   X fire   Esc resume   Space pause   RB");
    b.Bind(KeyAction::Back, Key::W);
    // Drive stays on the arrows, but WASD is no longer offered as a whole because one of its
    // letters now belongs to another action.
    EXPECT_EQ(ControlsHint::Fill("{drive}", b), "Arrows") << "W goes back now";
    for (auto [action, key] : {std::pair{KeyAction::DriveUp, Key::I},
                               {KeyAction::DriveDown, Key::K},
                               {KeyAction::DriveLeft, Key::J},
                               {KeyAction::DriveRight, Key::L}})
        b.Bind(action, key);
    // The keys are listed in the order up, down, left, right, and a placeholder with an unknown
    // name is left in the text as it stands.
    EXPECT_EQ(ControlsHint::Fill("{drive} / {unknown}", b), "I/K/J/L / {unknown}");
    EXPECT_EQ(ControlsHint::Fill("no placeholder", b), "no placeholder");
}

struct PlaceCase {
    const char* name;
    WindowRect stored;
    WindowRect expected;
};

TEST(WindowPlace, AStoredWindowIsKeptOnADisplayThatExists) {
    // Two displays side by side: the first spans x from 0 to 1920, the second from 1920 to 3200
    // and is 56 lower in height.
    const std::vector<WindowRect> displays = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    // A window moved onto the first display is pushed back just far enough to fit: for 800 by 600,
    // x = 1920 - 800 = 1120 and y = 1080 - 600 = 480. Sizes are bounded both ways, by the display
    // above and by 320 by 180 below.
    const std::vector<PlaceCase> cases = {
        {"inside the first: as it was", {100, 80, 1280, 720}, {100, 80, 1280, 720}},
        {"on the second: as it was", {2000, 100, 1000, 700}, {2000, 100, 1000, 700}},
        {"on a display gone: onto the first", {5000, 3000, 800, 600}, {1120, 480, 800, 600}},
        {"larger than its display: shrunk to it", {1920, 0, 2560, 1440}, {0, 0, 1920, 1080}},
        {"hanging over the edge: moved in", {1700, 900, 800, 600}, {1120, 480, 800, 600}},
        {"too small: the smallest size", {10, 10, 50, 20}, {10, 10, 320, 180}},
    };
    for (const auto& c : cases) EXPECT_EQ(PlaceWindow(c.stored, displays), c.expected) << c.name;
    // Without displays the rectangle comes back untouched; even the smallest size is not applied,
    // as 100 by 100 stays as it is.
    EXPECT_EQ(PlaceWindow({5, 5, 100, 100}, {}), (WindowRect{5, 5, 100, 100})) << "no display known";
}

}  // namespace
