// SoundBuffer: a mono mix in floating point, where voices are laid down before the final
// conversion to 16-bit samples.
//
// Guarantees: mixing past the end grows the buffer; ToPcm scales the whole mix so that its
// loudest sample reaches the given peak (a silent mix stays silent) and rounds to the nearest
// 16-bit value, so the same mix always gives the same samples.
#pragma once

#include <vector>

#include "sfxgen/WavFile.h"

namespace sfxgen {

class SoundBuffer {
public:
    explicit SoundBuffer(int sampleRate = 22050) : _sampleRate(sampleRate) {}

    int SampleRate() const { return _sampleRate; }
    double Seconds() const { return double(_samples.size()) / _sampleRate; }
    const std::vector<double>& Samples() const { return _samples; }
    std::vector<double>& Samples() { return _samples; }

    // Adds `other` (same sample rate) starting `atSeconds` in, scaled by `gain`.
    void Mix(const SoundBuffer& other, double atSeconds, double gain = 1.0);
    // The largest absolute sample.
    double Peak() const;
    // The mix as 16-bit PCM with its loudest sample at `peak` of full scale (0 < peak ≤ 1).
    PcmSound ToPcm(double peak) const;

private:
    int _sampleRate;
    std::vector<double> _samples;
};

}  // namespace sfxgen
