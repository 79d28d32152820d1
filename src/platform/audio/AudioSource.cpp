/*
 * Plays a named clip through the AudioDevice service, and when that yields no channel, imitates
 * the play by noting when it would end. A source therefore holds a channel handle, a silent end
 * time, or neither; Stop clears both and Play calls it first, so the two never mix.
 */
#include "platform/audio/AudioSource.h"

#include "platform/Time.h"
#include "platform/World.h"

namespace platform {

void AudioSource::Play() {
    Stop();
    if (clip.empty()) return;
    AudioDevice* device = world().Service<AudioDevice>();
    if (device && device->IsOpen() && !mute) _channel = device->Play(clip, loop, volume);
    if (_channel >= 0) return;
    // Silent: keep the state the sound would have, on real time like the mixer.
    float length = device ? device->ClipLength(clip) : 0;
    // A length of 0 (no device, or unknown clip) makes the silent play end at once, even when
    // looping.
    _silentLoop = loop && length > 0;
    _endsAt = time().realtimeSinceStartup + length;
}

void AudioSource::Stop() {
    if (_channel >= 0) {
        if (AudioDevice* device = world().Service<AudioDevice>()) device->Stop(_channel);
    }
    _channel = -1;
    _endsAt = -1;
    _silentLoop = false;
}

void AudioSource::SetVolume(float v) {
    volume = v;
    if (_channel < 0) return;
    if (AudioDevice* device = world().Service<AudioDevice>()) device->SetVolume(_channel, v);
}

bool AudioSource::IsPlaying() const {
    if (_channel >= 0) {
        AudioDevice* device = world().Service<AudioDevice>();
        return device && device->IsPlaying(_channel);
    }
    if (_endsAt < 0) return false;
    return _silentLoop || time().realtimeSinceStartup < _endsAt;
}

}  // namespace platform
