// The voice pool only grows: an effect takes the first idle source in creation order, and a new
// source is added to the controller's object only when every source is playing.
#include "frontend/SoundController.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "settings/DataManager.h"

namespace {
bool SoundOff() { return DataManager::OnSound() != 0; }
// Turns the stored percentage into a gain factor: 70 gives 0.7.
float EffectsVolume() { return static_cast<float>(DataManager::EffectsVolume()) / 100.0f; }
float MusicVolume() { return static_cast<float>(DataManager::MusicVolume()) / 100.0f; }
}  // namespace

// Eleven slots are needed because Button is number 10; slots 4 to 9 stay empty strings.
std::vector<std::string> SoundController::DefaultClips() {
    std::vector<std::string> clips(11);
    clips[0] = "shot";
    clips[1] = "grenade";
    clips[2] = "explosion";
    clips[3] = "armour";
    clips[10] = "button";
    return clips;
}

// A second controller destroys its own object and leaves Intance untouched. The survivor keeps its
// whole root object across scene loads, not just itself.
void SoundController::Awake() {
    if (auto* live = Intance.Get(); live && live != this) {
        world().Destroy(&gameObject());
        return;
    }
    Intance = this;
    world().DontDestroyOnLoad(&gameObject().transform().Root().gameObject());
}

// The switch is tested before a voice is taken, so silence never grows the pool. The volume is set
// on each play because a reused voice still carries its earlier one.
void SoundController::PlayerSoundEffect(const std::string& clip) {
    if (SoundOff()) return;
    auto& source = GetAudioSource(clip);
    source.volume = EffectsVolume();
    source.Play();
}

// Numbers outside Clips are ignored without a message.
void SoundController::PlayerSoundEffect(int id) {
    if (SoundOff() || id < 0 || id >= static_cast<int>(Clips.size())) return;
    PlayerSoundEffect(Clips[id]);
}

void SoundController::PlayEffect(SoundEffect effect) {
    if (auto* sound = Intance.Get()) sound->PlayerSoundEffect(effect);
}

void SoundController::PlayStartSound() {
    if (DataManager::OnSound() != 0) return;
    if (auto* tune = AudioStartGame.Get()) {
        tune->volume = MusicVolume();
        tune->Play();
    }
}

// Uses SetVolume because the tune may be sounding already; elsewhere the field is set just before
// Play.
void SoundController::ApplyVolumes() {
    if (auto* tune = AudioStartGame.Get()) tune->SetVolume(MusicVolume());
}

void SoundController::StopStartSound() {
    if (auto* tune = AudioStartGame.Get()) tune->Stop();
}

// The voice comes back idle, so the caller must start it before asking for another, or the same
// one is handed out again.
platform::AudioSource& SoundController::GetAudioSource(const std::string& clip) {
    for (auto& ref : AudioSources)
        if (auto* source = ref.Get(); source && !source->IsPlaying()) {
            source->SetClip(clip);
            return *source;
        }
    // Reached when no listed source is both alive and idle.
    auto* source = gameObject().AddComponent<platform::AudioSource>();
    source->SetClip(clip);
    AudioSources.emplace_back(source);
    return *source;
}
