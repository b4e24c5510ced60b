/*
 * Synthesises clips in two stages. Render sizes a float buffer and has Mix add each tone to it, so
 * overlapping tones may pass full scale; only then does it measure the peak and convert to 16
 * bits. The noise generator runs on from tone to tone, so reordering noise tones changes their
 * sound.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Mixes louder than this are scaled down rather than clipped.
constexpr float kHeadroom = 0.9f;
}  // namespace

// Release scales whichever stage is running, so a tone too short to reach sustain still fades out.
// With the default envelope and a length of 0.1, t = 0.03 is halfway through decay and gives 0.85,
// while t = 0.075 is halfway through release and gives 0.7 * 0.5 = 0.35.
float Envelope::Level(float t, float length) const {
    if (t < 0.0f || t >= length) return 0.0f;
    const float releaseStart = std::max(0.0f, length - release);
    float level;
    if (attack > 0.0f && t < attack) {
        level = t / attack;
    } else if (decay > 0.0f && t < attack + decay) {
        level = 1.0f + (sustain - 1.0f) * (t - attack) / decay;
    } else {
        level = sustain;
    }
    if (t >= releaseStart && release > 0.0f) level *= (length - t) / release;
    return std::clamp(level, 0.0f, 1.0f);
}

float Synth::MidiToHz(int note) {
    // Twelve notes double the frequency: 69 gives 440 Hz and 81 gives 880 Hz.
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

void Synth::Mix(std::vector<float>& out, const Tone& tone, bool wrap) {
    const int total = static_cast<int>(out.size());
    if (total == 0 || tone.length <= 0.0f) return;
    const float rate = static_cast<float>(kSampleRate);
    const int first = static_cast<int>(std::lround(tone.start * rate));
    const int count = static_cast<int>(std::lround(tone.length * rate));
    // The 1 Hz floor on both pitches keeps the ratio finite and positive for pow.
    const float startHz = std::max(1.0f, tone.startHz);
    const float ratio = std::max(1.0f, tone.endHz) / startHz;
    // Coefficient of a one-pole low-pass filter. At 1 the filtered value equals the input, which
    // is how an unfiltered tone passes through.
    const float lowpass = tone.lowpassHz > 0.0f ? 1.0f - std::exp(-kTwoPi * tone.lowpassHz / rate) : 1.0f;
    // The slide multiplies the pitch by the same step every sample: exponential, and no pow per sample.
    const float sweepStep = std::pow(ratio, 1.0f / std::max(1.0f, tone.length * rate));
    float sweepHz = startHz;
    float phase = 0.0f;  // cycles, 0..1
    float held = 0.0f;   // noise: the sample held until the next cycle
    float filtered = 0.0f;
    for (int i = 0; i < count; ++i) {
        int at = first + i;
        if (at >= total) {
            if (!wrap) break;
            // The modulo lets a tone longer than the whole loop fold over it several times.
            at %= total;
        }
        const float t = static_cast<float>(i) / rate;
        float hz = sweepHz;
        sweepHz *= sweepStep;
        if (tone.vibratoDepth > 0.0f) hz *= 1.0f + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
        float v = 0.0f;
        switch (tone.wave) {
            case Wave::Sine:
                v = std::sin(kTwoPi * phase);
                break;
            case Wave::Square:
                v = phase < tone.duty ? 1.0f : -1.0f;
                break;
            case Wave::Triangle:
                v = phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
                break;
            case Wave::Saw:
                v = 2.0f * phase - 1.0f;
                break;
            case Wave::Noise:
                v = held;
                break;
        }
        phase += hz / rate;
        if (phase >= 1.0f) {
            // Taking off the whole part, not just 1, keeps phase below 1 even when the pitch
            // exceeds the sample rate.
            phase -= std::floor(phase);
            // Noise draws one value per cycle, so its pitch sets how often the value changes. The
            // first cycle is silent because held starts at 0.
            if (tone.wave == Wave::Noise) held = noise_.Range(-1.0f, 1.0f);
        }
        filtered += (v - filtered) * lowpass;
        out[static_cast<std::size_t>(at)] += filtered * tone.volume * tone.envelope.Level(t, tone.length);
    }
}

AudioClip Synth::Render(std::string name, std::span<const Tone> tones, float seconds, bool loop) {
    if (seconds <= 0.0f) {
        for (const Tone& tone : tones) seconds = std::max(seconds, tone.start + tone.length);
    }
    std::vector<float> mix(static_cast<std::size_t>(std::lround(std::max(0.0f, seconds) * kSampleRate)),
                           0.0f);
    for (const Tone& tone : tones) Mix(mix, tone, loop);

    float peak = 0.0f;
    for (float v : mix) peak = std::max(peak, std::abs(v));
    // One gain for the whole clip keeps the balance between tones. A peak of 1.8 gives 0.5; a peak
    // of 0.9 or less is left alone.
    const float gain = peak > kHeadroom ? kHeadroom / peak : 1.0f;

    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = kSampleRate;
    clip.channels = 1;
    clip.loop = loop;
    clip.samples.resize(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        clip.samples[i] =
            static_cast<std::int16_t>(std::lround(std::clamp(mix[i] * gain, -1.0f, 1.0f) * 32767.0f));
    }
    return clip;
}

}  // namespace engine
