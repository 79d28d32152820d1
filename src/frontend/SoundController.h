// SoundController: all sound of the game — effects by number or by clip on a pool of voices
// that grows when every voice is busy, and the start-of-battle jingle on its own source.
//
// Guarantees: one controller per process (the first one made; later ones destroy their own
// object); while "OnSound" reads non-zero no effect and no jingle starts; voices are reused
// when idle and never removed. Effects play at the stored effects volume, the jingle at the
// stored music volume (DataManager).
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/ProcessStatics.h"
#include "platform/Ref.h"

namespace platform {
class AudioSource;
}

// The numbered effects: each is the index of its clip in SoundController::Clips.
enum class SoundEffect : int { Shot = 0, Grenade = 1, Explosion = 2, Armour = 3, Button = 10 };

class SoundController : public platform::Component {
public:
    static inline platform::Ref<SoundController> Intance;
    static inline const bool _resetIntance = platform::ProcessStatics::Register("SoundController::Intance", Intance);
    platform::Ref<platform::AudioSource> AudioStartGame;
    // The clip of each effect number (see SoundEffect).
    std::vector<std::string> Clips;
    std::vector<platform::Ref<platform::AudioSource>> AudioSources;
    std::string ClickSound = "click";
    std::string SoundTangMang = "gift_taken";
    std::string SoundHienItem = "gift_shown";

    void Awake() override;

    void PlayerSoundEffect(const std::string& clip);
    void PlayerSoundEffect(int id);
    void PlayerSoundEffect(SoundEffect effect) { PlayerSoundEffect(static_cast<int>(effect)); }
    // Plays the effect on the live controller; nothing when there is none.
    static void PlayEffect(SoundEffect effect);
    void PlayStartSound();
    void StopStartSound();
    // The stored volumes, heard at once by the tune under way (effects take theirs as they start).
    void ApplyVolumes();
    // An idle voice (or a new one) set to clip.
    platform::AudioSource& GetAudioSource(const std::string& clip);

    // The clip names of the effect numbers, as the scenes give them.
    static std::vector<std::string> DefaultClips();
};
