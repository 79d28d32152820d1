// SdlAudioDevice: the AudioDevice on SDL_mixer channels.
//
// Guarantees: the audio subsystem is initialised here, apart from video, and the mixer opened;
// when either fails the device logs "Audio: no device, running silent" once and stays silent
// (IsOpen false, Play -1), still answering clip lengths from the WAV files. Every Mix_* call is
// guarded by "opened" (SDL_mixer 2.6.2 crashes on Mix_Playing after Mix_CloseAudio). Clips are
// assets/sounds/<clip>.wav, loaded on first use and kept; a missing clip is reported once and
// plays silent. Channels start at 16 and double (up to 256) when all are busy. A play handle
// carries the channel and a generation, so a source whose sound ended never stops or reads a
// later sound on the same channel.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/SilentAudioDevice.h"

namespace platform {

class SdlAudioDevice : public AudioDevice {
public:
    // Opens the mixer unless open is false (headless: no audio device at all, silent from the
    // start, and said so in the log the same way).
    explicit SdlAudioDevice(std::filesystem::path soundsDir, bool open = true);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int Play(const std::string& clip, bool loop, float volume) override;
    void Stop(int handle) override;
    void SetVolume(int handle, float volume) override;
    bool IsPlaying(int handle) const override;
    float ClipLength(const std::string& clip) const override;
    bool IsOpen() const override { return _opened; }
    int Channels() const { return static_cast<int>(_generation.size()); }

private:
    static constexpr int kChannelBits = 8;
    static constexpr int kMaxChannels = 1 << kChannelBits;
    Mix_Chunk* Chunk(const std::string& clip);
    bool Valid(int handle) const;

    std::filesystem::path _dir;
    SilentAudioDevice _silent;
    bool _subsystem = false;
    bool _opened = false;
    std::map<std::string, Mix_Chunk*, std::less<>> _chunks;
    std::set<std::string, std::less<>> _missing;
    std::vector<uint32_t> _generation;
};

}  // namespace platform
