#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/Log.h"

namespace platform {

namespace {
// Opening the sound card: without one, the system's sound library writes its own lines to the
// standard error (eight of them, "ALSA lib ..."); the game says it once, in its own words.
template <class F>
auto WithoutStandardError(F&& f) {
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
    std::fflush(stderr);
    int saved = dup(2);
    int null = open("/dev/null", O_WRONLY);
    if (saved >= 0 && null >= 0) dup2(null, 2);
    if (null >= 0) close(null);
    auto result = f();
    std::fflush(stderr);
    if (saved >= 0) {
        dup2(saved, 2);
        close(saved);
    }
    return result;
#else
    return f();
#endif
}
}  // namespace

SdlAudioDevice::SdlAudioDevice(std::filesystem::path soundsDir, bool open) : _dir(soundsDir), _silent(soundsDir) {
    if (!open) {
        LogInfo("Audio: no device, running silent");
        return;
    }
    _subsystem = WithoutStandardError([] { return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; });
    // The game's sounds are mono at 22,050 Hz. Mixing at their own rate and channel count keeps
    // each loaded clip the size of its file instead of four times it (1.6 MB less for the start
    // tune alone) and quarters the mixer's work; SDL converts for the device once, after the mix.
    // 512 samples keep the latency of 1,024 at 44.1 kHz (23 ms).
    if (_subsystem) _opened = WithoutStandardError([] { return Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 512) == 0; });
    if (!_opened) {
        LogInfo("Audio: no device, running silent");
        if (_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystem = false;
        return;
    }
    _generation.assign(static_cast<size_t>(Mix_AllocateChannels(16)), 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (_opened) {
        // Channels must stop before their chunks are freed, and the chunks go while the mixer is
        // still open.
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : _chunks) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        _opened = false;
    }
    if (_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Remembers both outcomes, so a name is loaded from disk at most once, whether or not it is found.
// The map owns the chunks until the destructor; callers must not free them.
Mix_Chunk* SdlAudioDevice::Chunk(const std::string& clip) {
    if (auto it = _chunks.find(clip); it != _chunks.end()) return it->second;
    if (_missing.contains(clip)) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV((_dir / (clip + ".wav")).c_str());
    if (!chunk) {
        _missing.insert(clip);
        LogWarning("Audio: no clip \"" + clip + "\"");
        return nullptr;
    }
    _chunks[clip] = chunk;
    return chunk;
}

int SdlAudioDevice::Play(const std::string& clip, bool loop, float volume) {
    if (!_opened) return -1;
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return -1;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // Growth runs 16, 32, 64, 128, 256. Resizing keeps the counters of existing channels, so
    // handles already given out stay valid.
    while (channel < 0 && Channels() < kMaxChannels) {
        _generation.resize(static_cast<size_t>(Mix_AllocateChannels(std::min(kMaxChannels, Channels() * 2))), 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0 || channel >= Channels()) return -1;
    // The volume belongs to the channel and would otherwise carry over from its previous sound.
    // 0.5 becomes 64 of 128.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // 23 bits of counter above 8 bits of channel leave the sign bit clear, so a handle never looks
    // like the failure value -1. The first play on channel 3 gives 1 * 256 + 3 = 259, the next one
    // there 515, and 259 is then stale.
    uint32_t generation = (++_generation[channel]) & 0x7fffff;
    return static_cast<int>((generation << kChannelBits) | static_cast<uint32_t>(channel));
}

// A handle stays valid after its sound ends, until the channel is used again. The stored counter
// runs over the full 32 bits, hence the mask before comparing.
bool SdlAudioDevice::Valid(int handle) const {
    if (!_opened || handle < 0) return false;
    size_t channel = static_cast<uint32_t>(handle) & (kMaxChannels - 1);
    uint32_t generation = static_cast<uint32_t>(handle) >> kChannelBits;
    return channel < _generation.size() && (_generation[channel] & 0x7fffff) == generation;
}

void SdlAudioDevice::Stop(int handle) {
    if (Valid(handle)) Mix_HaltChannel(handle & (kMaxChannels - 1));
}

void SdlAudioDevice::SetVolume(int handle, float volume) {
    if (Valid(handle))
        Mix_Volume(handle & (kMaxChannels - 1),
                   static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool SdlAudioDevice::IsPlaying(int handle) const {
    return Valid(handle) && Mix_Playing(handle & (kMaxChannels - 1)) != 0;
}

float SdlAudioDevice::ClipLength(const std::string& clip) const {
    if (_opened) {
        if (auto it = _chunks.find(clip); it != _chunks.end()) {
            int frequency = 0, channels = 0;
            Uint16 format = 0;
            if (Mix_QuerySpec(&frequency, &format, &channels) && frequency > 0 && channels > 0) {
                int bytes = SDL_AUDIO_BITSIZE(format) / 8;
                // Loaded chunks are already in the mixer's output format, so its spec gives the
                // bytes per second: at 22,050 Hz, mono, 16 bits, 88,200 bytes last 2 seconds.
                return static_cast<float>(it->second->alen) / static_cast<float>(frequency * channels * bytes);
            }
        }
    }
    return _silent.ClipLength(clip);
}

}  // namespace platform
