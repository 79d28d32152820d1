// SilentAudioDevice: the audio device of a machine without sound — plays nothing, but knows how
// long each clip is (from assets/sounds/<clip>.wav), so audio sources keep the state that real
// sound would give them.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/audio/AudioSource.h"

namespace platform {

class SilentAudioDevice : public AudioDevice {
public:
    explicit SilentAudioDevice(std::filesystem::path soundsDir) : _dir(std::move(soundsDir)) {}

    int Play(const std::string&, bool, float) override { return -1; }
    void Stop(int) override {}
    bool IsPlaying(int) const override { return false; }
    float ClipLength(const std::string& clip) const override;
    bool IsOpen() const override { return false; }

private:
    std::filesystem::path _dir;
    mutable std::map<std::string, float, std::less<>> _lengths;
};

}  // namespace platform
