// AudioSource and AudioDevice: sounds played by named clip on mixer channels.
//
// An AudioSource is a component; the sound itself goes through the AudioDevice service, which
// is silent when no audio device opened (headless, or no sound card) — then every source still
// keeps its state (clip, playing until the clip's length has passed) so game logic reads the
// same in tests as with sound. Muted sources play silently for the same time.
#pragma once

#include <string>

#include "platform/Component.h"

namespace platform {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts the clip on a free channel; returns a handle of this play (the channel, or a value
    // that also tells a later play on the same channel apart), or -1 (silent).
    virtual int Play(const std::string& clip, bool loop, float volume) = 0;
    virtual void Stop(int channel) = 0;
    // Changes the volume of a play under way (nothing once it has ended).
    virtual void SetVolume(int channel, float volume) {
        (void)channel;
        (void)volume;
    }
    virtual bool IsPlaying(int channel) const = 0;
    // Length of a clip in seconds (0 when unknown).
    virtual float ClipLength(const std::string& clip) const = 0;
    virtual bool IsOpen() const = 0;
};

class AudioSource : public Component {
public:
    std::string clip;
    bool loop = false;
    float volume = 1;
    bool mute = false;

    void SetClip(std::string name) { clip = std::move(name); }
    void Play();
    void Stop();
    // Sets `volume`, heard at once by a play under way.
    void SetVolume(float v);
    bool IsPlaying() const;
    void OnDisable() override { Stop(); }

private:
    int _channel = -1;
    double _endsAt = -1;  // game-independent real time at which a silent play ends
    bool _silentLoop = false;
};

}  // namespace platform
