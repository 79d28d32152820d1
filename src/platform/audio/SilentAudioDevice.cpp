/*
 * Looks up clip lengths in WAV files and caches each answer, including 0 for an unreadable file,
 * so repeated calls skip the disk.
 */
#include "platform/audio/SilentAudioDevice.h"

#include "platform/audio/WavFile.h"

namespace platform {

float SilentAudioDevice::ClipLength(const std::string& clip) const {
    auto it = _lengths.find(clip);
    if (it != _lengths.end()) return it->second;
    float length = WavDurationSeconds(_dir / (clip + ".wav")).value_or(0.0f);
    _lengths[clip] = length;
    return length;
}

}  // namespace platform
