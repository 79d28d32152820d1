// Synth: one voice of the little chip-style synthesiser behind the game's sounds.
//
// A Tone is a waveform whose pitch glides exponentially from `startHz` to `endHz` over its
// length, shaped by an attack–decay–sustain–release envelope, with optional vibrato and a
// one-pole low-pass filter. Noise is a sample-and-hold of a seeded generator that takes a new
// value at the tone's frequency, so a noise tone also has a "pitch" (a high rate hisses, a low
// one rumbles).
//
// Guarantees: rendering is a pure function of the Tone and the sample rate: no clock, no
// global generator, so the same recipe gives the same samples on every run. The envelope
// starts and ends at zero, so tones never click.
#pragma once

#include <cstdint>

#include "sfxgen/SoundBuffer.h"

namespace sfxgen {

enum class Wave { Square, Triangle, Sine, Noise };

struct Envelope {
    double attack = 0.005;  // seconds to full level
    double decay = 0.05;    // seconds from full level down to `sustain`
    double sustain = 0.6;   // level held after the decay (0 … 1)
    double release = 0.05;  // seconds of fade at the end of the tone
};

struct Tone {
    Wave wave = Wave::Square;
    double seconds = 0.1;
    double startHz = 440.0;
    double endHz = 440.0;
    double volume = 1.0;
    double duty = 0.5;  // square waves: the high part of each cycle
    Envelope envelope;
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;  // fraction of the pitch
    double lowpassHz = 0.0;     // 0: no filter
    std::uint32_t noiseSeed = 1;
};

class Synth {
public:
    // Renders `tone` at `sampleRate`.
    static SoundBuffer Render(const Tone& tone, int sampleRate = 22050);
    // The envelope's level `t` seconds into a tone `seconds` long.
    static double EnvelopeLevel(const Envelope& envelope, double t, double seconds);
    // The frequency of a MIDI note number (69 is A4, 440 Hz).
    static double NoteHz(int midiNote);
};

}  // namespace sfxgen
