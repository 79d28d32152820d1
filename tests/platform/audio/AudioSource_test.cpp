// Audio sources without sound: the state real sound would give (playing for the clip's length
// on real time, looping until stopped), with a silent device and with no device at all.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/audio/WavFile.h"
#include "support/EngineFixture.h"
#include "support/ScratchDir.h"
#include "support/TestWav.h"

using namespace platform;
using testing_support::EngineFixture;
using testing_support::ScratchDir;
using testing_support::WriteTestWav;

class AudioSourceTest : public EngineFixture {
protected:
    AudioSourceTest() {
        WriteTestWav(dir / "shot.wav", 8000, 4000, true);  // 0.5 s
        world.SetService<AudioDevice>(&device);
        source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
    }
    ~AudioSourceTest() override { world.SetService<AudioDevice>(nullptr); }
    ScratchDir dir{"ironmoor_audio_"};
    SilentAudioDevice device{dir.Path()};
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, WavLengthComesFromTheHeader) {
    EXPECT_FLOAT_EQ(*WavDurationSeconds(dir / "shot.wav"), 0.5f);
    EXPECT_FALSE(WavDurationSeconds(dir / "none.wav"));
    std::ofstream(dir / "junk.wav") << "not a wave file at all";
    EXPECT_FALSE(WavDurationSeconds(dir / "junk.wav"));
    EXPECT_FLOAT_EQ(device.ClipLength("shot"), 0.5f);
    EXPECT_FLOAT_EQ(device.ClipLength("none"), 0);
}

TEST_F(AudioSourceTest, ASilentPlayLastsTheClipsLengthOnRealTime) {
    source->SetClip("shot");
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    world.SetTimeScale(0);  // paused games still hear their sounds end
    Frames(29);
    EXPECT_TRUE(source->IsPlaying());
    Frames(2);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, LoopsPlayUntilStoppedAndHidingStops) {
    source->SetClip("shot");
    source->loop = true;
    source->Play();
    Frames(120);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, MutedOrUnknownClipsAndNoDeviceAtAll) {
    source->mute = true;
    source->SetClip("shot");
    source->Play();
    EXPECT_TRUE(source->IsPlaying());  // muted sources still run their course
    source->SetClip("none");
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    world.SetService<AudioDevice>(nullptr);
    source->SetClip("shot");
    source->Play();
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    // Sources can be added while running.
    auto* late = source->gameObject().AddComponent<AudioSource>();
    late->Play();  // no clip
    EXPECT_FALSE(late->IsPlaying());
}
