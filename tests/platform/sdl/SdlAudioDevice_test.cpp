// The mixer device: plays on the dummy driver (set by ctest), grows its channels, tells stale
// plays apart, and without a device runs silent and says so once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "support/EngineFixture.h"
#include "support/ScratchDir.h"
#include "support/TestWav.h"

using namespace platform;
using testing_support::EngineFixture;
using testing_support::ScratchDir;
using testing_support::WriteTestWav;

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied before setenv replaces it, because the pointer from getenv may
        // not survive the change.
        if (const char* old = std::getenv(name)) _old = old;
        setenv(name, value, 1);
    }
    // A variable that was not set before is removed again rather than left empty, so later tests
    // see the environment as it was.
    ~ScopedEnv() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* _name;
    std::optional<std::string> _old;
};

}  // namespace

// Provides a folder with one long clip and leaves the device to each test, because the driver
// variable has to be set before the device is constructed.
class SdlAudioDeviceTest : public EngineFixture {
protected:
    SdlAudioDeviceTest() {
        WriteTestWav(dir / "tune.wav", 22050, 22050 * 20);  // 20 s: still playing whatever the machine's pace
    }
    ScratchDir dir{"ironmoor_mixer_"};
};

TEST_F(SdlAudioDeviceTest, PlaysOnTheDummyDriverAndGrowsItsChannels) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    SdlAudioDevice device(dir.Path());
    ASSERT_TRUE(device.IsOpen());
    int first = device.Play("tune", false, 1);
    ASSERT_GE(first, 0);
    EXPECT_TRUE(device.IsPlaying(first));
    EXPECT_NEAR(device.ClipLength("tune"), 20, 0.01);
    device.Stop(first);
    EXPECT_FALSE(device.IsPlaying(first));
    int second = device.Play("tune", true, 0.5f);
    EXPECT_GE(second, 0);
    // Each play gets a handle of its own, so the stopped first one cannot be mistaken for the
    // second.
    EXPECT_NE(second, first);
    device.Stop(first);  // a stale handle stops nothing
    EXPECT_TRUE(device.IsPlaying(second));
    // These 40 plays join the looping second one, which is still running, so at least 41 channels
    // are needed.
    for (int i = 0; i < 40; ++i) EXPECT_GE(device.Play("tune", false, 1), 0);
    EXPECT_GE(device.Channels(), 41);
    EXPECT_EQ(device.Play("no_such_clip", false, 1), -1);
}

TEST_F(SdlAudioDeviceTest, WithoutADeviceItRunsSilentAndSaysSoOnce) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    LogCapture log;
    SdlAudioDevice device(dir.Path());
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(log.Count("Audio: no device, running silent"), 1);
    EXPECT_EQ(device.Play("tune", false, 1), -1);
    EXPECT_FALSE(device.IsPlaying(0));
    device.Stop(0);
    // The clip's length is still known without a device, and the source below depends on it to
    // know when to finish.
    EXPECT_NEAR(device.ClipLength("tune"), 20, 0.01);

    // Sources read the same as with sound.
    world.SetService<AudioDevice>(&device);
    auto* source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
    source->SetClip("tune");
    source->Play();
    // 19.5 s is just short of the 20 s clip, and one more second takes it past the end.
    Seconds(19.5);
    EXPECT_TRUE(source->IsPlaying());
    Seconds(1);
    EXPECT_FALSE(source->IsPlaying());
    // The device is local to this test and is destroyed before the world, so the world must not
    // keep its address.
    world.SetService<AudioDevice>(nullptr);
    EXPECT_EQ(log.Count("Audio: no device, running silent"), 1);
}

TEST_F(SdlAudioDeviceTest, HeadlessOpensNothing) {
    LogCapture log;
    // With false as the second argument the device stays closed and reports the same silent state
    // as a missing driver.
    SdlAudioDevice device(dir.Path(), false);
    EXPECT_FALSE(device.IsOpen());
    EXPECT_TRUE(log.Contains("Audio: no device, running silent"));
    EXPECT_EQ(device.Play("tune", false, 1), -1);
}
