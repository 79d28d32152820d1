/*
 * Sums voices as doubles without limiting them, then scales once by the peak when converting to 16
 * bits.
 */
#include "sfxgen/SoundBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace sfxgen {

void SoundBuffer::Mix(const SoundBuffer& other, double atSeconds, double gain) {
    // A negative start is treated as zero.
    const auto offset = static_cast<std::size_t>(std::lround(std::max(0.0, atSeconds) * _sampleRate));
    if (_samples.size() < offset + other._samples.size()) _samples.resize(offset + other._samples.size(), 0.0);
    for (std::size_t i = 0; i < other._samples.size(); ++i) _samples[offset + i] += other._samples[i] * gain;
}

double SoundBuffer::Peak() const {
    double peak = 0.0;
    for (double sample : _samples) peak = std::max(peak, std::abs(sample));
    return peak;
}

PcmSound SoundBuffer::ToPcm(double peak) const {
    PcmSound pcm;
    pcm.sampleRate = _sampleRate;
    pcm.samples.reserve(_samples.size());
    const double loudest = Peak();
    // With a loudest sample of 1.4 and peak 0.7 the scale is 16383.5, so that sample becomes
    // 22937. Silence gets scale 0, which avoids dividing by zero.
    const double scale = loudest > 0.0 ? std::clamp(peak, 0.0, 1.0) * 32767.0 / loudest : 0.0;
    for (double sample : _samples) {
        const long value = std::lround(sample * scale);
        pcm.samples.push_back(static_cast<std::int16_t>(std::clamp(value, -32767L, 32767L)));
    }
    return pcm;
}

}  // namespace sfxgen
