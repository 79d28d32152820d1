// Audio sources without sound: the state real sound would give (playing for the clip's length
// on real time, looping until stopped), with a silent device and with no device at all.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/audio/WavFile.h"
#include "support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

// A mono 16-bit PCM WAV of the given length, with an extra chunk before the data.
void WriteWav(const std::filesystem::path& path, int rate, int samples) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t data = static_cast<uint32_t>(samples) * 2;
    out.write("RIFF", 4);
    u32(36 + 12 + data);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("LIST", 4);
    u32(4);
    out.write("INFO", 4);
    out.write("data", 4);
    u32(data);
    for (int i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i % 50) * 400));
}

}  // namespace

class AudioSourceTest : public EngineFixture {
protected:
    AudioSourceTest() {
        std::filesystem::create_directories(dir);
        WriteWav(dir / "shot.wav", 8000, 4000);  // 0.5 s
        world.SetService<AudioDevice>(&device);
        source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
    }
    ~AudioSourceTest() override {
        world.SetService<AudioDevice>(nullptr);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("ironmoor_audio_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    SilentAudioDevice device{dir};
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
