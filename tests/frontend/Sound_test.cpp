// The sound controller and its two button helpers: the voice pool growing and reusing, the
// sound switch, and the one controller per process.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "frontend/ButtonSoundController.h"
#include "frontend/PlaySoundOnClick.h"
#include "frontend/SoundController.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/UI.h"
#include "settings/DataManager.h"
#include "support/GameFixture.h"

namespace {

// Every clip lasts one second of real time; nothing is heard.
class OneSecondClips : public platform::AudioDevice {
public:
    // Reports no voice started, so the tests below depend on the clip length and the passing of
    // time, not on a sound card.
    int Play(const std::string&, bool, float) override { return -1; }
    void Stop(int) override {}
    bool IsPlaying(int) const override { return false; }
    float ClipLength(const std::string&) const override { return 1; }
    bool IsOpen() const override { return false; }
};

class SoundTest : public testing_support::GameFixture {
protected:
    // Registered in the constructor, so the device is in place before Make creates the first
    // source.
    SoundTest() { world.SetService<platform::AudioDevice>(&device); }
    OneSecondClips device;
    // Builds a controller by hand, without loading a scene. The fields are filled before a frame
    // runs, so they are set when the component starts.
    SoundController* Make(const char* name = "Sound") {
        auto* o = world.CreateObject(name);
        auto* s = o->AddComponent<SoundController>();
        s->Clips = SoundController::DefaultClips();
        // The jingle is a child of the controller's object, so it belongs to the same hierarchy
        // when that object is kept across a scene load.
        auto* jingle = world.CreateObject("Jingle", &o->transform());
        s->AudioStartGame = jingle->AddComponent<platform::AudioSource>();
        s->AudioStartGame->SetClip("start_tune");
        return s;
    }
    // Adds each true as 1. The start jingle is a separate source and is not counted.
    static int Playing(SoundController& s) {
        int n = 0;
        for (auto& a : s.AudioSources) n += a->IsPlaying();
        return n;
    }
};

// Three sounds in the same frame find no idle voice, so the pool grows to three. Once voice 0 is
// stopped, the next sound takes it over and the size stays 3.
TEST_F(SoundTest, PoolGrowsOnlyWhenEveryVoiceIsBusyAndReusesIdleOnes) {
    auto* s = Make();
    s->PlayerSoundEffect(0);
    s->PlayerSoundEffect(2);
    // A sound can be asked for by clip name as well as by its index in Clips.
    s->PlayerSoundEffect("click");
    ASSERT_EQ(s->AudioSources.size(), 3u);
    EXPECT_EQ(s->AudioSources[0]->clip, "shot");
    EXPECT_EQ(s->AudioSources[1]->clip, "explosion");
    EXPECT_EQ(s->AudioSources[2]->clip, "click");
    EXPECT_EQ(Playing(*s), 3);
    s->AudioSources[0]->Stop();
    s->PlayerSoundEffect(10);
    EXPECT_EQ(s->AudioSources.size(), 3u);
    EXPECT_EQ(s->AudioSources[0]->clip, "button");
    // The clips last one second, so after 1.1 all three voices are idle, and the next sound goes
    // to the first of them, voice 0.
    Seconds(1.1);
    EXPECT_EQ(Playing(*s), 0);
    s->PlayerSoundEffect(1);
    EXPECT_EQ(s->AudioSources.size(), 3u);
    EXPECT_EQ(s->AudioSources[0]->clip, "grenade");
}

class SwitchedOffTest : public SoundTest, public ::testing::WithParamInterface<int> {};

TEST_P(SwitchedOffTest, NothingNewStartsWhileTheSwitchReadsNonZero) {
    auto* s = Make();
    DataManager::SetInt("OnSound", GetParam());
    s->PlayerSoundEffect(0);
    s->PlayerSoundEffect("click");
    s->PlayStartSound();
    // With the switch off a call does not even create a voice, so the pool stays empty rather than
    // holding silent sources.
    EXPECT_TRUE(s->AudioSources.empty());
    EXPECT_FALSE(s->AudioStartGame->IsPlaying());
    // Turning the switch back on shows that the silence came from the switch and not from a jingle
    // that was wired up wrongly.
    DataManager::SetInt("OnSound", 0);
    s->PlayStartSound();
    EXPECT_TRUE(s->AudioStartGame->IsPlaying());
    s->StopStartSound();
    EXPECT_FALSE(s->AudioStartGame->IsPlaying());
}

// The value 2 is included because whatever is not zero counts as off, not just the 1 that the
// toggle writes.
INSTANTIATE_TEST_SUITE_P(Switch, SwitchedOffTest, ::testing::Values(1, 2));

TEST_F(SoundTest, SoundsPlayingWhenTheSwitchGoesOffPlayToTheirEnd) {
    auto* s = Make();
    s->PlayerSoundEffect(2);
    s->PlayStartSound();
    // The switch is read when a sound starts; changing it leaves the voices that are already
    // running alone.
    DataManager::SetInt("OnSound", 1);
    Seconds(0.5);
    ASSERT_EQ(s->AudioSources.size(), 1u);
    EXPECT_TRUE(s->AudioSources[0]->IsPlaying());
    EXPECT_TRUE(s->AudioStartGame->IsPlaying());
    // 0.5 and 0.6 make 1.1 seconds, just past the end of both one-second clips.
    Seconds(0.6);
    EXPECT_FALSE(s->AudioSources[0]->IsPlaying());
    EXPECT_FALSE(s->AudioStartGame->IsPlaying());
}

TEST_F(SoundTest, FirstControllerServesTheWholeRun) {
    auto* first = Make("First");
    // The first controller needs this frame to take its place as the shared one before the second
    // is created.
    Frames(1);
    EXPECT_EQ(SoundController::Intance.Get(), first);
    EXPECT_TRUE(first->gameObject().survivesSceneLoad());
    auto* second = Make("Second");
    // Taken before the frame, because the second controller's object is destroyed in it. The
    // reference then compares equal to null, whereas the raw pointer must not be used any more.
    platform::Ref<platform::GameObject> secondObject(&second->gameObject());
    Frames(1);
    EXPECT_EQ(SoundController::Intance.Get(), first);
    EXPECT_EQ(secondObject, nullptr);
    world.LoadScene("State");
    Frames(2);
    EXPECT_EQ(SoundController::Intance.Get(), first);
}

// The two panels are described separately because for some stored values neither is shown.
struct ToggleCase {
    int stored;
    bool onShown, offShown;
    int afterTap;
};
void PrintTo(const ToggleCase& c, std::ostream* os) { *os << "stored " << c.stored; }

class ToggleTest : public SoundTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleTest, ToggleShowsItsPanelsAndFlipsTheSwitch) {
    const auto& t = GetParam();
    // Stored before the toggle's first frame, in which it picks the panel to show.
    DataManager::SetInt("OnSound", t.stored);
    auto* o = world.CreateObject("Toggle");
    auto* button = o->AddComponent<platform::Button>();
    auto* toggle = o->AddComponent<ButtonSoundController>();
    // The references are set by hand before the first frame, since the component connects to its
    // button and panels when it starts.
    toggle->buttonSound = button;
    toggle->panelOn = world.CreateObject("On", &o->transform());
    toggle->panelOff = world.CreateObject("Off", &o->transform());
    Frames(1);
    EXPECT_EQ(toggle->panelOn->activeSelf(), t.onShown);
    EXPECT_EQ(toggle->panelOff->activeSelf(), t.offShown);
    button->Click();
    // The fallback of -1 is none of the expected values, so a switch that was not written cannot
    // pass for 0 or 1.
    EXPECT_EQ(DataManager::GetInt("OnSound", -1), t.afterTap);
    EXPECT_EQ(toggle->panelOn->activeSelf(), t.afterTap == 0);
    EXPECT_EQ(toggle->panelOff->activeSelf(), t.afterTap == 1);
}

// A stored 2 shows neither panel, yet the tap still treats it as off and writes 0, after which the
// On panel appears.
INSTANTIATE_TEST_SUITE_P(Switch, ToggleTest,
                         ::testing::Values(ToggleCase{0, true, false, 1}, ToggleCase{1, false, true, 0},
                                           ToggleCase{2, false, false, 0}));

// The helper is given no reference to the button or to the controller; sitting on the button's
// object is enough.
TEST_F(SoundTest, ClickingAButtonPlaysTheClickSound) {
    auto* s = Make();
    auto* o = world.CreateObject("Button");
    auto* button = o->AddComponent<platform::Button>();
    o->AddComponent<PlaySoundOnClick>();
    Frames(1);
    button->Click();
    ASSERT_EQ(s->AudioSources.size(), 1u);
    EXPECT_EQ(s->AudioSources[0]->clip, s->ClickSound);
}

}  // namespace
