// Each recipe layers a few Synth voices. Gains inside a recipe set the balance of its voices;
// the recipe's peak in the table sets its loudness against the other sounds.

#include "sfxgen/SoundRecipes.h"

#include <string_view>

#include "sfxgen/Melody.h"
#include "sfxgen/Synth.h"

namespace sfxgen {

namespace {

// Sets only the fields that the recipes here share; duty, noise seed, low-pass and vibrato keep
// Tone's defaults until a recipe changes them on the result.
Tone Make(Wave wave, double seconds, double startHz, double endHz, Envelope envelope, double volume = 1.0) {
    Tone tone;
    tone.wave = wave;
    tone.seconds = seconds;
    tone.startHz = startHz;
    tone.endHz = endHz;
    tone.envelope = envelope;
    tone.volume = volume;
    return tone;
}

// The summed voices may exceed 1.0 here and in the other recipes, because ToPcm scales the
// finished mix to the recipe's peak. Changing one gain therefore shifts the balance, not the final
// loudness.
SoundBuffer Shot(int rate) {
    SoundBuffer mix(rate);
    Tone blip = Make(Wave::Square, 0.14, 980, 190, {0.002, 0.06, 0.35, 0.05});
    blip.duty = 0.25;
    Tone puff = Make(Wave::Noise, 0.09, 7000, 1800, {0.001, 0.03, 0.3, 0.04}, 0.7);
    // A fixed seed for each noise voice, here and below.
    puff.noiseSeed = 11;
    puff.lowpassHz = 5000;
    mix.Mix(Synth::Render(blip, rate), 0.0, 0.8);
    mix.Mix(Synth::Render(puff, rate), 0.0);
    return mix;
}

SoundBuffer Grenade(int rate) {
    SoundBuffer mix(rate);
    Tone boom = Make(Wave::Noise, 0.55, 2400, 260, {0.002, 0.18, 0.35, 0.3});
    boom.noiseSeed = 23;
    boom.lowpassHz = 1800;
    // A low sine falling from 130 to 38 Hz gives the noise above it some weight.
    Tone thump = Make(Wave::Sine, 0.4, 130, 38, {0.002, 0.1, 0.5, 0.25});
    mix.Mix(Synth::Render(boom, rate), 0.0, 0.8);
    mix.Mix(Synth::Render(thump, rate), 0.0, 0.9);
    return mix;
}

SoundBuffer Explosion(int rate) {
    SoundBuffer mix(rate);
    Tone crack = Make(Wave::Noise, 0.12, 9000, 4000, {0.001, 0.04, 0.4, 0.06});
    crack.noiseSeed = 5;
    Tone roar = Make(Wave::Noise, 0.85, 3200, 180, {0.004, 0.25, 0.45, 0.45});
    roar.noiseSeed = 77;
    roar.lowpassHz = 2200;
    Tone rumble = Make(Wave::Triangle, 0.7, 95, 32, {0.01, 0.2, 0.6, 0.35}, 0.8);
    mix.Mix(Synth::Render(crack, rate), 0.0, 0.7);
    // The roar enters 10 ms after the crack, so the sharp attack is heard first.
    mix.Mix(Synth::Render(roar, rate), 0.01);
    mix.Mix(Synth::Render(rumble, rate), 0.0, 0.7);
    return mix;
}

SoundBuffer Armour(int rate) {
    SoundBuffer mix(rate);
    Tone ring1 = Make(Wave::Square, 0.16, 1480, 1400, {0.001, 0.05, 0.25, 0.08}, 0.5);
    ring1.duty = 0.3;
    Tone ring2 = Make(Wave::Square, 0.13, 2093, 1975, {0.001, 0.04, 0.2, 0.07}, 0.35);
    ring2.duty = 0.45;
    Tone tick = Make(Wave::Noise, 0.03, 12000, 8000, {0.0005, 0.01, 0.3, 0.015}, 0.8);
    tick.noiseSeed = 31;
    mix.Mix(Synth::Render(tick, rate), 0.0);
    // The two rings start 2 and 4 ms after the tick, and their pitches are not a whole multiple
    // apart, which sounds metallic.
    mix.Mix(Synth::Render(ring1, rate), 0.002);
    mix.Mix(Synth::Render(ring2, rate), 0.004);
    return mix;
}

SoundBuffer Button(int rate) {
    SoundBuffer mix(rate);
    Tone low = Make(Wave::Square, 0.045, 660, 660, {0.002, 0.02, 0.6, 0.015});
    Tone high = Make(Wave::Square, 0.05, 990, 990, {0.002, 0.02, 0.5, 0.02});
    low.duty = high.duty = 0.5;
    mix.Mix(Synth::Render(low, rate), 0.0);
    // Starts 5 ms before the low tone's 45 ms are over, so the two join without a gap.
    mix.Mix(Synth::Render(high, rate), 0.04);
    return mix;
}

SoundBuffer Click(int rate) {
    // One voice needs no mix buffer; the rendered tone is returned as it is.
    return Synth::Render(Make(Wave::Triangle, 0.035, 1800, 900, {0.001, 0.012, 0.3, 0.015}), rate);
}

SoundBuffer GiftShown(int rate) {
    // Length and pitch are left at zero because Melody::Render sets both for each note. The tunes
    // below do the same.
    Tone voice = Make(Wave::Triangle, 0.0, 0, 0, {0.002, 0.03, 0.55, 0.03});
    SoundBuffer mix(rate);
    const std::vector<Note> notes = Melody::Parse("C6:1 E6:1 G6:1 C7:1 E7:2");
    mix.Mix(Melody::Render(notes, 0.055, voice, 0.95, rate), 0.0);
    // a quieter echo a beat behind gives it sparkle
    mix.Mix(Melody::Render(notes, 0.055, voice, 0.95, rate), 0.08, 0.35);
    return mix;
}

SoundBuffer GiftTaken(int rate) {
    Tone lead = Make(Wave::Square, 0.0, 0, 0, {0.002, 0.04, 0.6, 0.04});
    lead.duty = 0.125;
    Tone bass = Make(Wave::Triangle, 0.0, 0, 0, {0.003, 0.05, 0.7, 0.05});
    SoundBuffer mix(rate);
    // Lead and bass both add up to 9 steps (1+1+1+2+1+3 and 3+2+4), 0.54 s at this tempo. Editing
    // one line means keeping the sums equal, or the voices no longer end together.
    mix.Mix(Melody::Render(Melody::Parse("G5:1 C6:1 E6:1 G6:2 E6:1 G6:3"), 0.06, lead, 0.9, rate), 0.0, 0.6);
    mix.Mix(Melody::Render(Melody::Parse("C4:3 G4:2 C5:4"), 0.06, bass, 0.9, rate), 0.0, 0.7);
    return mix;
}

// A march in C: 150 beats a minute, a step is a sixteenth (0.1 s).
SoundBuffer StartTune(int rate) {
    // Shared by lead, bass and drums, which is what keeps them in time. Lead and bass are 24 steps
    // each, so the tune runs for 2.4 s.
    constexpr double step = 0.1;
    Tone lead = Make(Wave::Square, 0.0, 0, 0, {0.004, 0.06, 0.55, 0.04});
    lead.duty = 0.25;
    lead.vibratoHz = 5.5;
    lead.vibratoDepth = 0.004;
    Tone bass = Make(Wave::Triangle, 0.0, 0, 0, {0.004, 0.08, 0.7, 0.04});
    SoundBuffer mix(rate);
    mix.Mix(
        Melody::Render(Melody::Parse("G4:2 G4:1 G4:1 C5:2 E5:2 G5:3 E5:1 G5:2 F5:1 D5:1 C5:8"), step, lead, 0.85, rate),
        0.0, 0.55);
    mix.Mix(Melody::Render(Melody::Parse("C3:4 G2:4 C3:4 G2:2 G2:2 C3:8"), step, bass, 0.8, rate), 0.0, 0.8);
    // snare on the beats, a roll into the last chord
    constexpr std::string_view drums = "x...x...x...x.xxx";
    for (std::size_t i = 0; i < drums.size(); ++i) {
        if (drums[i] != 'x') continue;
        Tone snare = Make(Wave::Noise, 0.07, 8000, 3000, {0.001, 0.025, 0.25, 0.03});
        // A different seed for each hit, so that repeated snares don't use the same noise.
        snare.noiseSeed = 101 + static_cast<std::uint32_t>(i);
        snare.lowpassHz = 6000;
        mix.Mix(Synth::Render(snare, rate), static_cast<double>(i) * step, 0.35);
    }
    return mix;
}

}  // namespace

const std::vector<SoundRecipe>& SoundRecipes::All() {
    // Built on the first call and kept until the program ends, so references and pointers to its
    // entries stay valid. A new sound needs a line here before Find can return it.
    static const std::vector<SoundRecipe> recipes = {
        {"shot.wav", 0.7, Shot},
        {"grenade.wav", 0.9, Grenade},
        {"explosion.wav", 0.92, Explosion},
        {"armour.wav", 0.65, Armour},
        {"button.wav", 0.5, Button},
        {"click.wav", 0.45, Click},
        {"gift_shown.wav", 0.6, GiftShown},
        {"gift_taken.wav", 0.65, GiftTaken},
        {"start_tune.wav", 0.75, StartTune},
    };
    return recipes;
}

// Matches the whole file name exactly, extension included. The caller doesn't own the result and
// must check for null when the name is unknown.
const SoundRecipe* SoundRecipes::Find(const std::string& fileName) {
    for (const SoundRecipe& recipe : All())
        if (recipe.fileName == fileName) return &recipe;
    return nullptr;
}

PcmSound SoundRecipes::Render(const SoundRecipe& recipe) { return recipe.make(kSampleRate).ToPcm(recipe.peak); }

}  // namespace sfxgen
