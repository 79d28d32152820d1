// One sample at a time in double precision: the sounds are short (seconds at most), so
// clarity beats speed here. The phase wraps at 1; noise takes a new random value at each wrap.

#include "sfxgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace sfxgen {

namespace {

// xorshift32: small, fast and the same everywhere.
std::uint32_t NextRandom(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Expects a phase in 0 to 1; the triangle starts at 1, reaches -1 at phase 0.5 and climbs back.
// Noise ignores the phase and returns the value Render is holding.
double WaveValue(Wave wave, double phase, double duty, double held) {
    switch (wave) {
        case Wave::Square: return phase < duty ? 1.0 : -1.0;
        case Wave::Triangle: return 4.0 * std::abs(phase - 0.5) - 1.0;
        case Wave::Sine: return std::sin(2.0 * std::numbers::pi * phase);
        case Wave::Noise: return held;
    }
    return 0.0;
}

}  // namespace

// With the default envelope and a 0.1 s tone, t = 0.03 is halfway through the decay and gives 0.8,
// while t = 0.075 gives 0.6 halved by the release, 0.3.
double Synth::EnvelopeLevel(const Envelope& envelope, double t, double seconds) {
    if (t < 0.0 || t >= seconds) return 0.0;
    double level;
    if (envelope.attack > 0.0 && t < envelope.attack) {
        level = t / envelope.attack;
    } else if (envelope.decay > 0.0 && t < envelope.attack + envelope.decay) {
        const double u = (t - envelope.attack) / envelope.decay;
        level = 1.0 - (1.0 - envelope.sustain) * u;
    } else {
        level = envelope.sustain;
    }
    const double left = seconds - t;
    // The release scales whatever level the earlier stages gave, so a tone shorter than its stages
    // still fades to zero.
    if (envelope.release > 0.0 && left < envelope.release) level *= left / envelope.release;
    return std::clamp(level, 0.0, 1.0);
}

// Twelve notes double the frequency, so 81 gives 880 Hz. Dividing by 12.0 keeps the fraction for
// notes in between.
double Synth::NoteHz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

SoundBuffer Synth::Render(const Tone& tone, int sampleRate) {
    SoundBuffer buffer(sampleRate);
    const auto count = static_cast<std::size_t>(std::max(0.0, tone.seconds) * sampleRate);
    std::vector<double>& out = buffer.Samples();
    out.resize(count);
    // Xorshift never leaves a zero state, so seed 0 is replaced by 1.
    std::uint32_t random = tone.noiseSeed != 0 ? tone.noiseSeed : 1u;
    double phase = 0.0;
    double held = 0.0;
    double filtered = 0.0;
    // A ratio needs two positive ends; otherwise the pitch stays at startHz.
    const double ratio = tone.startHz > 0.0 && tone.endHz > 0.0 ? tone.endHz / tone.startHz : 1.0;
    // An alpha of 1 makes the filter pass each raw sample unchanged.
    const double alpha =
        tone.lowpassHz > 0.0 ? 1.0 - std::exp(-2.0 * std::numbers::pi * tone.lowpassHz / sampleRate) : 1.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = double(i) / sampleRate;
        const double progress = tone.seconds > 0.0 ? t / tone.seconds : 0.0;
        // Equal times give equal pitch ratios: 440 to 880 Hz passes about 622 Hz halfway.
        double hz = tone.startHz * std::pow(ratio, progress);
        if (tone.vibratoHz > 0.0) hz *= 1.0 + tone.vibratoDepth * std::sin(2.0 * std::numbers::pi * tone.vibratoHz * t);
        phase += hz / sampleRate;
        // The first sample draws too, or noise would stay at 0 until the first wrap.
        if (phase >= 1.0 || i == 0) {
            phase -= std::floor(phase);
            // The top 24 bits map to -1 up to just under 1.
            held = double(NextRandom(random) >> 8) / double(1u << 23) - 1.0;
        }
        const double raw = WaveValue(tone.wave, phase, tone.duty, held);
        filtered += alpha * (raw - filtered);
        out[i] = filtered * tone.volume * EnvelopeLevel(tone.envelope, t, tone.seconds);
    }
    return buffer;
}

}  // namespace sfxgen
