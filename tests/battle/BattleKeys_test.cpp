// The battle by keys and pad alone: the boost panel's first focus, the back key and P in play,
// in the pause popup and in the revive offer, the popups' focus, and the touch controls that
// step aside for keys.
#include <gtest/gtest.h>

#include <string>

#include "battle/GamePopup.h"
#include "battle/ManagerController.h"
#include "platform/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"
#include "support/GameFixture.h"

namespace testing_support {
namespace {

using platform::Device;
using platform::Key;

// Plays a stage through queued key and pad events and checks the focused object, the time scale
// and which popup is up. The constructor installs the event system, loads the stage and runs two
// frames, which leaves the boost panel on screen. Most tests then call PlayByKeys to get from that
// panel into play, and use Press for each key after that. Focus moves and popups show only once
// frames have run, so the helpers step the world themselves.
class BattleKeysTest : public GameFixture {
protected:
    BattleKeysTest() : events(platform::EventSystem::Install(world)) {
        SetMap(1, FixtureMap{}.Group("Terrain", 10, 10, 9).Json());
        LoadStage(1);
        Frames(2);
    }
    // Down and up are queued in separate frames, so the game sees a key held for one frame and
    // then released. Each call therefore moves the world on by two frames.
    void Press(Key key, Device from = Device::Keyboard) {
        world.InputState().QueueKey(key, true, from);
        Frames(1);
        world.InputState().QueueKey(key, false, from);
        Frames(1);
    }
    // The focus's object name, or "" when nothing has the focus.
    std::string Focused() {
        auto* f = events.Focused();
        return f ? f->gameObject().name : "";
    }
    // The popup object may not exist yet, hence the null check. The same object also holds the
    // revive and game over panels, so its being active does not yet mean that the game is paused.
    bool PauseShown() {
        auto* popup = Battle()->GamePopup.Get();
        return popup && popup->gameObject().activeInHierarchy() && popup->PausePopup->activeInHierarchy();
    }
    void PlayByKeys() {
        ASSERT_EQ(Focused(), "buttonStart") << "the boost panel's start button has the focus";
        Press(Key::Enter);
        // The start takes a while after the button press, so this waits up to 5 s for play to
        // begin; the frame after it lets the focus settle.
        ASSERT_TRUE(RunUntil([&] { return Battle()->GameState == BattleState::Playing; }, 5));
        Frames(1);
    }
    platform::EventSystem& events;
};

TEST_F(BattleKeysTest, NothingHasTheFocusInPlaySoTheKeysDriveTheTank) {
    PlayByKeys();
    EXPECT_EQ(Focused(), "");
    // Enter stays down for both frames, since a held key must not reach a button either.
    world.InputState().QueueKey(Key::Enter, true);
    Frames(2);
    EXPECT_FALSE(PauseShown()) << "Enter presses no HUD button in play";
}

// The key that pauses, the key that must resume, and the device both come from.
struct PauseCase {
    const char* name;
    Key pause;
    Key resume;
    Device from;
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class BattlePauseKeys : public BattleKeysTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(BattlePauseKeys, TheBackKeyPausesAndResumes) {
    auto c = GetParam();
    PlayByKeys();
    Press(c.pause, c.from);
    // Play stands still at a time scale of 0, yet frames still run and keys are still heard;
    // otherwise the second Press could not resume.
    EXPECT_EQ(world.TimeScale(), 0);
    EXPECT_TRUE(PauseShown());
    EXPECT_EQ(Focused(), "ButtonResume") << "the popup's first button";
    Press(c.resume, c.from);
    EXPECT_EQ(world.TimeScale(), 1) << "resumed, and not paused again by the same key";
    EXPECT_FALSE(PauseShown());
    EXPECT_EQ(Focused(), "");
}

INSTANTIATE_TEST_SUITE_P(Keys, BattlePauseKeys,
                         ::testing::Values(PauseCase{"EscapeThenEscape", Key::Escape, Key::Escape, Device::Keyboard},
                                           PauseCase{"PThenEscape", Key::P, Key::Escape, Device::Keyboard},
                                           PauseCase{"PadBackThenPadB", Key::Escape, Key::Escape, Device::Gamepad},
                                           PauseCase{"EscapeThenEnterOnResume", Key::Escape, Key::Enter,
                                                     Device::Keyboard}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleKeysTest, PDoesNotResumeAndTheBackKeyDoesNothingBeforePlay) {
    Press(Key::Escape);
    EXPECT_EQ(world.TimeScale(), 1) << "the boost panel is up: nothing to pause";
    PlayByKeys();
    Press(Key::P);
    // If P switched the pause on and off, this second press would close the popup.
    Press(Key::P);
    EXPECT_TRUE(PauseShown()) << "P only pauses";
}

TEST_F(BattleKeysTest, ThePausePopupIsAColumnTheKeysWalk) {
    PlayByKeys();
    Press(Key::Escape);
    Press(Key::Down);
    EXPECT_EQ(Focused(), "ButtonRestart");
    // S moves the focus down just as the Down key does.
    Press(Key::S);
    EXPECT_EQ(Focused(), "ButtonSelectBattle");
    Press(Key::Down);
    EXPECT_EQ(Focused(), "ButtonSettings");
    // Already on the last button: the focus stays there and does not wrap round to the first.
    Press(Key::Down);
    EXPECT_EQ(Focused(), "ButtonSettings");
    // Two steps up from ButtonSettings, over ButtonSelectBattle, to ButtonRestart, which Space
    // then presses.
    Press(Key::Up);
    Press(Key::Up);
    Press(Key::Space);
    Frames(1);
    EXPECT_EQ(world.ActiveScene(), "GameScene");
    // The old battle was past this state, so finding SettingUp shows that the scene was loaded
    // again.
    EXPECT_EQ(Battle()->GameState, BattleState::SettingUp) << "restarted: a new battle is setting up";
}

// A back key pressed to pause as the last life goes must not throw the revive away: the offer
// hears it only after a second on screen.
TEST_F(BattleKeysTest, TheBackKeyDeclinesTheReviveOfferAfterASecondAndInGameOverDoesNothing) {
    PlayByKeys();
    Battle()->GameOver();
    Battle()->GamePopup->ShowVideo();
    Frames(1);
    EXPECT_EQ(Focused(), "ButtonVideo");
    // The offer has been up for only a few frames here, so the key must be ignored.
    Press(Key::Escape);
    EXPECT_TRUE(Battle()->GamePopup->VideoAdsPopup->activeInHierarchy()) << "a pause meant for the battle";
    EXPECT_EQ(world.ActiveScene(), "GameScene");
    // Takes the offer past its first second, after which the same key declines it.
    Seconds(1);
    Press(Key::Escape);
    EXPECT_TRUE(Battle()->GamePopup->GameoverPopup->activeInHierarchy()) << "no thanks: game over";
    EXPECT_EQ(Focused(), "ButtonRestart");
    Press(Key::Escape);
    EXPECT_TRUE(Battle()->GamePopup->GameoverPopup->activeInHierarchy());
    EXPECT_EQ(world.ActiveScene(), "GameScene");
}

TEST_F(BattleKeysTest, TouchControlsHideWhileKeysDriveAndShowAtTheNextTouch) {
    PlayByKeys();
    // Looks the object up by name at each call. The controls are hidden by an alpha of 0 and not
    // by switching the object off.
    auto alpha = [&](const char* name) { return world.Find(name)->GetComponent<platform::CanvasGroup>()->alpha; };
    EXPECT_EQ(alpha("ButtonJoytickObj"), 0) << "Enter started the battle: keys are in use";
    EXPECT_EQ(alpha("ButtonFireObj"), 0);
    ASSERT_TRUE(events.TapObject("Joystick"));
    Frames(1);
    EXPECT_EQ(alpha("ButtonJoytickObj"), 1);
    EXPECT_EQ(alpha("ButtonFireObj"), 1);
    // The pad counts as keys too, so the touch controls hide again.
    Press(Key::Space, Device::Gamepad);
    EXPECT_EQ(alpha("ButtonFireObj"), 0);
}

TEST_F(BattleKeysTest, TheJoystickSwitchStillHidesTheStickPicture) {
    PlayByKeys();
    ASSERT_TRUE(events.TapObject("ButtonJoytick"));
    Frames(1);
    // FindAll also returns inactive objects, which this test needs because the picture has just
    // been switched off.
    auto found = world.FindAll("ImgJoystick");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_FALSE(found[0]->activeSelf());
    EXPECT_EQ(world.Find("ButtonJoytickObj")->GetComponent<platform::CanvasGroup>()->alpha, 1)
        << "a tap is the pointer: the touch controls show";
}

}  // namespace
}  // namespace testing_support
