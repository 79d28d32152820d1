// SoundRecipes: how each of the game's sounds is made, and the file it is shipped as.
//
//   shot.wav        effect 0   the player's tank fires: a snappy falling blip over a puff
//   grenade.wav     effect 1   one enemy blown up by the grenade gift: a deep thump
//   explosion.wav   effect 2   a tank or the castle destroyed: a long crunching roar
//   armour.wav      effect 3   a hit that armour takes: a bright metallic clank
//   button.wav      effect 10  a battle or outcome screen button
//   click.wav                  any other button's click
//   gift_shown.wav             a gift appears on the map: a rising sparkle
//   gift_taken.wav             a power-up takes effect: a bright little fanfare
//   start_tune.wav             the start of a battle: a short march for two voices and drum
//
// Guarantees: every recipe is deterministic (its noise is seeded), lasts from a few
// hundredths of a second to under three seconds, and is normalised to its own peak so the
// effects sit together: clicks quiet, explosions loud.
#pragma once

#include <string>
#include <vector>

#include "sfxgen/SoundBuffer.h"
#include "sfxgen/WavFile.h"

namespace sfxgen {

struct SoundRecipe {
    std::string fileName;
    double peak = 0.8;
    SoundBuffer (*make)(int sampleRate) = nullptr;
};

class SoundRecipes {
public:
    static constexpr int kSampleRate = 22050;

    // Every shipped sound, in the order of the table above.
    static const std::vector<SoundRecipe>& All();
    // The recipe for `fileName`, or nullptr.
    static const SoundRecipe* Find(const std::string& fileName);
    // The finished 16-bit sound of a recipe.
    static PcmSound Render(const SoundRecipe& recipe);
};

}  // namespace sfxgen
