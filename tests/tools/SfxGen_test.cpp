// Tests of the sound synthesiser and of the shipped sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "sfxgen/Melody.h"
#include "sfxgen/SoundRecipes.h"
#include "sfxgen/Synth.h"
#include "sfxgen/WavFile.h"

namespace {

using sfxgen::PcmSound;
using sfxgen::WavFile;
namespace fs = std::filesystem;

// Checks the sound tools from the bottom up, then the sound files in this folder against them. The
// first tests cover the WAV bytes, the wave and envelope sums and the reading and placing of
// notes, each on small inputs with known answers. The ShippedSounds tests load each listed file,
// measure its size, length and loudness, and compare it with a fresh render of the recipe found
// under its file name. The last test goes the other way, from the files in the folder to the
// recipes.
const fs::path kSounds = fs::path(IRONMOOR_SOURCE_DIR) / "assets" / "sounds";

TEST(WavFile, EncodesACanonicalHeaderAndDecodesItBack) {
    const PcmSound sound{22050, {0, 1, -1, 32767, -32767, 1234}};
    const std::vector<std::uint8_t> bytes = WavFile::Encode(sound);
    // 44 bytes of header and two for each 16-bit sample: six samples make 56 bytes.
    ASSERT_EQ(bytes.size(), 44u + 2u * sound.samples.size());
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    EXPECT_EQ(WavFile::Decode(bytes), sound);
}

TEST(WavFile, SkipsChunksItDoesNotNeed) {
    std::vector<std::uint8_t> bytes = WavFile::Encode({44100, {5, -5}});
    // The chunk gives its size as 3, low byte first, but takes up four bytes, because RIFF pads
    // chunks to an even length. A reader that moved on by 3 would land on the padding and miss the
    // data tag.
    const std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is where the data chunk starts, so the extra chunk sits between the format and the
    // samples.
    bytes.insert(bytes.begin() + 36, list.begin(), list.end());
    EXPECT_EQ(WavFile::Decode(bytes), (PcmSound{44100, {5, -5}}));
}

// One fault applied to a good file of four samples, 44 + 8 = 52 bytes: either one byte is
// overwritten or the end is cut off.
struct BadWav {
    const char* what;
    std::size_t offset;  // byte to change (or the size to cut to when `cut`)
    std::uint8_t value;
    bool cut;
};

void PrintTo(const BadWav& bad, std::ostream* out) { *out << bad.what; }

class WavFileRejects : public testing::TestWithParam<BadWav> {};

TEST_P(WavFileRejects, WhatTheGameCannotPlay) {
    std::vector<std::uint8_t> bytes = WavFile::Encode({22050, {1, 2, 3, 4}});
    if (GetParam().cut)
        bytes.resize(GetParam().offset);
    else
        bytes[GetParam().offset] = GetParam().value;
    EXPECT_THROW(WavFile::Decode(bytes), std::runtime_error);
}

// The offsets are header fields: 20 is the sample format (3 is floating point), 22 the channel
// count, 34 the bits per sample. A cut to 48 leaves 4 of the 8 sample bytes the header promises; a
// cut to 36 ends just before the data tag.
INSTANTIATE_TEST_SUITE_P(Faults, WavFileRejects,
                         testing::Values(BadWav{"too short", 10, 0, true}, BadWav{"not RIFF", 0, 'X', false},
                                         BadWav{"float samples", 20, 3, false}, BadWav{"stereo", 22, 2, false},
                                         BadWav{"8-bit", 34, 8, false}, BadWav{"data cut short", 48, 0, true},
                                         BadWav{"no data chunk", 36, 0, true}));

TEST(Synth, WavesCrossZeroTwiceACycle) {
    struct Case {
        sfxgen::Wave wave;
        double hz;
    };
    for (const Case& c :
         {Case{sfxgen::Wave::Square, 441}, Case{sfxgen::Wave::Triangle, 220.5}, Case{sfxgen::Wave::Sine, 882}}) {
        sfxgen::Tone tone;
        tone.wave = c.wave;
        tone.seconds = 1.0;
        tone.startHz = tone.endHz = c.hz;
        // No attack, decay or release and a full sustain level: the tone stays at one loudness, so
        // only the wave itself changes the sign.
        tone.envelope = {0.0, 0.0, 1.0, 0.0};
        tone.duty = 0.5;
        const sfxgen::SoundBuffer buffer = sfxgen::Synth::Render(tone, 22050);
        ASSERT_EQ(buffer.Samples().size(), 22050u);
        int crossings = 0;
        for (std::size_t i = 1; i < buffer.Samples().size(); ++i)
            crossings += (buffer.Samples()[i - 1] < 0) != (buffer.Samples()[i] < 0);
        // One second at 441 Hz should give 882 sign changes. The margin of 3 covers a crossing
        // that falls on the first or last sample and rounding of the phase.
        EXPECT_NEAR(crossings, 2 * c.hz, 3) << c.hz;
    }
}

TEST(Synth, EnvelopeRisesHoldsAndFadesToSilence) {
    // Attack 0.01 s, decay 0.02 s, sustain level 0.5, release 0.1 s, on a tone of 1 s. At 0.005 s
    // the attack is half done, so the level is 0.5; at 0.95 s the release, which starts at 0.9 s,
    // is half done, so 0.5 has fallen to 0.25.
    const sfxgen::Envelope envelope{0.01, 0.02, 0.5, 0.1};
    EXPECT_DOUBLE_EQ(sfxgen::Synth::EnvelopeLevel(envelope, 0.0, 1.0), 0.0);
    EXPECT_DOUBLE_EQ(sfxgen::Synth::EnvelopeLevel(envelope, 0.005, 1.0), 0.5);
    EXPECT_DOUBLE_EQ(sfxgen::Synth::EnvelopeLevel(envelope, 0.01, 1.0), 1.0);
    EXPECT_DOUBLE_EQ(sfxgen::Synth::EnvelopeLevel(envelope, 0.5, 1.0), 0.5);
    EXPECT_NEAR(sfxgen::Synth::EnvelopeLevel(envelope, 0.95, 1.0), 0.25, 1e-9);
    EXPECT_DOUBLE_EQ(sfxgen::Synth::EnvelopeLevel(envelope, 1.0, 1.0), 0.0);
}

TEST(Synth, NoiseFollowsItsSeed) {
    sfxgen::Tone noise;
    noise.wave = sfxgen::Wave::Noise;
    noise.seconds = 0.05;
    noise.startHz = noise.endHz = 8000;
    noise.noiseSeed = 3;
    // Plain auto copies the samples. The rendered buffer is a temporary that is gone after this
    // statement, so a reference into it could not be used below.
    const auto first = sfxgen::Synth::Render(noise).Samples();
    EXPECT_EQ(sfxgen::Synth::Render(noise).Samples(), first);
    noise.noiseSeed = 4;
    EXPECT_NE(sfxgen::Synth::Render(noise).Samples(), first);
}

TEST(Melody, ReadsNotesRestsAndLengths) {
    const std::vector<sfxgen::Note> notes = sfxgen::Melody::Parse("A4:2 r:1 C#5:1 Bb3:4 C0:1");
    // Pitches are MIDI numbers, 12 * (octave + 1) + semitone: A4 is 60 + 9 = 69 and Bb3 is 48 + 10
    // = 58. A rest has pitch -1 and still takes up its steps.
    EXPECT_EQ(notes, (std::vector<sfxgen::Note>{{69, 2}, {-1, 1}, {73, 1}, {58, 4}, {12, 1}}));
    EXPECT_DOUBLE_EQ(sfxgen::Synth::NoteHz(69), 440.0);
    // Nine semitones below A4: 440 * 2^(-9/12) = 261.626.
    EXPECT_NEAR(sfxgen::Synth::NoteHz(60), 261.626, 0.001);
}

TEST(Melody, RejectsBadTokens) {
    // In turn: no such note letter, no length, a length of zero, no octave, a length that is no
    // number, and a rest without its length.
    for (const char* score : {"H4:1", "A4", "A4:0", "A:1", "A4:x", "r:"})
        EXPECT_THROW(sfxgen::Melody::Parse(score), std::runtime_error) << score;
}

TEST(Melody, PlacesEachNoteAfterTheStepsBeforeIt) {
    sfxgen::Tone voice;
    voice.envelope = {0.0, 0.0, 1.0, 0.0};
    const sfxgen::SoundBuffer line =
        sfxgen::Melody::Render(sfxgen::Melody::Parse("A4:1 r:2 A4:1"), 0.1, voice, 0.5, 1000);
    const std::vector<double>& s = line.Samples();
    // A step of 0.1 s at 1000 samples a second is 100 samples. The second note starts after 1 + 2
    // steps, at sample 300, and sounds for half a step, so the line ends at 350 and not at 400.
    ASSERT_EQ(s.size(), 350u);
    EXPECT_NE(s[10], 0.0);
    EXPECT_EQ(s[100], 0.0);
    EXPECT_EQ(s[250], 0.0);
    EXPECT_NE(s[310], 0.0);
}

// What each shipped sound must be: its file, and the length that fits its use.
struct ShippedSound {
    const char* file;
    double minSeconds;
    double maxSeconds;
};

void PrintTo(const ShippedSound& sound, std::ostream* out) { *out << sound.file; }

class ShippedSounds : public testing::TestWithParam<ShippedSound> {};

TEST_P(ShippedSounds, AreSmallCleanPcmOfAFittingLength) {
    const fs::path path = kSounds / GetParam().file;
    ASSERT_TRUE(fs::exists(path)) << path;
    // At 22050 Hz three seconds take about 132 KB and fit; at 44100 Hz they take about 265 KB and
    // do not.
    EXPECT_LT(fs::file_size(path), 200u * 1024u);
    const PcmSound sound = WavFile::Load(path);
    EXPECT_TRUE(sound.sampleRate == 22050 || sound.sampleRate == 44100);
    EXPECT_GE(sound.Seconds(), GetParam().minSeconds);
    EXPECT_LE(sound.Seconds(), GetParam().maxSeconds);
    int peak = 0;
    std::size_t clipped = 0;
    for (std::int16_t s : sound.samples) {
        // Widened to int first, so that -32768 gives 32768, which a 16-bit value cannot hold.
        peak = std::max(peak, std::abs(int(s)));
        clipped += std::abs(int(s)) >= 32767;
    }
    EXPECT_GT(peak, 8000) << "too quiet";
    // About one full-scale sample in a thousand is let through: 22050 samples may have 22. Below
    // 1000 samples the limit is 1, so none may clip.
    EXPECT_LT(clipped, sound.samples.size() / 1000 + 1) << "clipped";
    // silence at both ends: no click when a voice starts or is cut
    EXPECT_LT(std::abs(int(sound.samples.front())), 600);
    EXPECT_LT(std::abs(int(sound.samples.back())), 600);
}

TEST_P(ShippedSounds, MatchAFreshRenderOfTheirRecipe) {
    const sfxgen::SoundRecipe* recipe = sfxgen::SoundRecipes::Find(GetParam().file);
    // Stops the test here when no recipe has this file name, since the pointer is followed next.
    ASSERT_NE(recipe, nullptr);
    const PcmSound fresh = sfxgen::SoundRecipes::Render(*recipe);
    EXPECT_EQ(sfxgen::SoundRecipes::Render(*recipe), fresh) << "not deterministic";
    const PcmSound shipped = WavFile::Load(kSounds / GetParam().file);
    // Must stop the test on a mismatch: the loop below uses one index for both lists.
    ASSERT_EQ(shipped.samples.size(), fresh.samples.size()) << "run sfxgen and commit";
    int worst = 0;
    for (std::size_t i = 0; i < fresh.samples.size(); ++i)
        worst = std::max(worst, std::abs(int(fresh.samples[i]) - int(shipped.samples[i])));
    // A difference of one 16-bit step passes, so rounding that varies between maths libraries does
    // not count as a stale file.
    EXPECT_LE(worst, 1) << "run sfxgen and commit";
}

INSTANTIATE_TEST_SUITE_P(Each, ShippedSounds,
                         testing::Values(ShippedSound{"shot.wav", 0.08, 0.4}, ShippedSound{"grenade.wav", 0.3, 1.2},
                                         ShippedSound{"explosion.wav", 0.5, 1.5}, ShippedSound{"armour.wav", 0.08, 0.4},
                                         ShippedSound{"button.wav", 0.04, 0.25}, ShippedSound{"click.wav", 0.015, 0.15},
                                         ShippedSound{"gift_shown.wav", 0.2, 1.0},
                                         ShippedSound{"gift_taken.wav", 0.25, 1.2},
                                         ShippedSound{"start_tune.wav", 2.0, 3.0}));

TEST(SoundRecipes, CoverEveryShippedFile) {
    std::vector<std::string> names;
    for (const sfxgen::SoundRecipe& recipe : sfxgen::SoundRecipes::All()) names.push_back(recipe.fileName);
    for (const auto& entry : fs::directory_iterator(kSounds)) {
        if (entry.path().extension() != ".wav") continue;
        EXPECT_NE(std::find(names.begin(), names.end(), entry.path().filename().string()), names.end())
            << entry.path().filename() << " has no recipe";
    }
    // A new sound needs a recipe, a row in the table above and a new count here.
    EXPECT_EQ(names.size(), 9u);
}

}  // namespace
